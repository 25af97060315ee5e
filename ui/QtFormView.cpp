// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtFormView.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QTableWidget>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "MaskedEdit.h"
#include "QtMessenger.h"

namespace vpm::ui {

QtFormView::QtFormView(QWidget* form) : QObject(form), form_(form) {
  for (QWidget* w : form->findChildren<QWidget*>())
    if (!w->objectName().isEmpty()) Connect(w);
  for (QTimer* t : form->findChildren<QTimer*>()) {
    const std::string name = t->objectName().toStdString();
    if (name.empty()) continue;
    connect(t, &QTimer::timeout, this, [this, name] {
      if (onChange) onChange(name);
    });
  }
}

QTimer* QtFormView::Timer(const std::string& name) const {
  return form_->findChild<QTimer*>(QString::fromStdString(name));
}

void QtFormView::SetTimerInterval(const std::string& c, int ms) {
  if (QTimer* t = Timer(c)) t->setInterval(ms);
  else Widget(c);  // aborts: no such control
}

int QtFormView::TimerInterval(const std::string& c) const {
  if (QTimer* t = Timer(c)) return t->interval();
  Widget(c);
  return 0;
}

void QtFormView::Connect(QWidget* w) {
  const std::string name = w->objectName().toStdString();
  auto notify = [this, name] {
    if (onChange) onChange(name);
  };
  if (auto* c = qobject_cast<QCheckBox*>(w)) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    connect(c, &QCheckBox::checkStateChanged, this, notify);  // stateChanged is deprecated from 6.9
#else
    connect(c, &QCheckBox::stateChanged, this, notify);
#endif
  } else if (auto* b = qobject_cast<QPushButton*>(w)) {
    connect(b, &QPushButton::clicked, this, notify);
  } else if (auto* s = qobject_cast<QAbstractSlider*>(w)) {
    connect(s, &QAbstractSlider::valueChanged, this, notify);
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    connect(e, &QLineEdit::textChanged, this, notify);
  } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
    connect(cb, &QComboBox::currentTextChanged, this, notify);
  } else if (auto* l = qobject_cast<QListWidget*>(w)) {
    connect(l, &QListWidget::currentRowChanged, this, notify);
    connect(l, &QListWidget::itemDoubleClicked, this, [this, name] {
      if (onDblClick) onDblClick(name);
    });
  }
}

QWidget* QtFormView::Widget(const std::string& control) const {
  const QString name = QString::fromStdString(control);
  if (form_->objectName() == name) return form_;
  if (auto* w = form_->findChild<QWidget*>(name)) return w;
  std::fprintf(stderr, "form %s has no control %s\n", qPrintable(form_->objectName()), control.c_str());
  std::abort();
}

bool QtFormView::Enabled(const std::string& c) const {
  if (QTimer* t = Timer(c)) return t->isActive();
  return Widget(c)->isEnabled();
}

void QtFormView::SetEnabled(const std::string& c, bool e) {
  if (QTimer* t = Timer(c)) {
    if (!e) t->stop();
    else if (!t->isActive()) t->start();  // a timer enabled again counts afresh
    return;
  }
  Widget(c)->setEnabled(e);
}
// Visible as the program set it (a control of a hidden form still counts as visible).
bool QtFormView::Visible(const std::string& c) const {
  QWidget* w = Widget(c);
  return w == form_ ? w->isVisible() : !w->isHidden();
}
void QtFormView::SetVisible(const std::string& c, bool v) { Widget(c)->setVisible(v); }

int QtFormView::Value(const std::string& c) const {
  QWidget* w = Widget(c);
  if (auto* cb = qobject_cast<QCheckBox*>(w)) {
    switch (cb->checkState()) {
      case Qt::Unchecked: return 0;
      case Qt::Checked: return 1;
      case Qt::PartiallyChecked: return 2;
    }
  }
  if (auto* s = qobject_cast<QAbstractSlider*>(w)) return s->value();
  return 0;
}

void QtFormView::SetValue(const std::string& c, int v) {
  QWidget* w = Widget(c);
  if (auto* cb = qobject_cast<QCheckBox*>(w)) {
    if (v == 2) cb->setTristate(true);
    cb->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
  } else if (auto* s = qobject_cast<QAbstractSlider*>(w)) {
    s->setValue(v);
  }
}

std::string QtFormView::Text(const std::string& c) const {
  QWidget* w = Widget(c);
  if (auto* e = qobject_cast<QLineEdit*>(w)) return ToAnsi(BoxText(*e));
  if (auto* cb = qobject_cast<QComboBox*>(w)) return ToAnsi(cb->currentText());
  return Caption(c);
}

void QtFormView::SetText(const std::string& c, const std::string& t) {
  QWidget* w = Widget(c);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    SetBoxText(*e, FromAnsi(t));
  } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
    const QString text = FromAnsi(t);
    if (!cb->isEditable()) {
      cb->setCurrentIndex(cb->findText(text));
      return;
    }
    // The list's choice follows the text (the item of that name, without regard to case, or none),
    // so that the opened list highlights the item the box shows; the text stays as given.
    const QString before = cb->currentText();
    {
      const QSignalBlocker quiet(cb);
      cb->setCurrentIndex(cb->findText(text, Qt::MatchFixedString));
      cb->setEditText(text);
    }
    if (cb->currentText() != before) Q_EMIT cb->currentTextChanged(cb->currentText());
  } else {
    SetCaption(c, t);
  }
}

std::string QtFormView::Caption(const std::string& c) const {
  QWidget* w = Widget(c);
  if (w == form_) return ToAnsi(w->windowTitle());
  if (auto* l = qobject_cast<QLabel*>(w)) return ToAnsi(l->text());
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return ToAnsi(b->text());
  if (auto* g = qobject_cast<QGroupBox*>(w)) return ToAnsi(g->title());
  return {};
}

void QtFormView::SetCaption(const std::string& c, const std::string& t) {
  QWidget* w = Widget(c);
  if (w == form_) w->setWindowTitle(FromAnsi(t));
  else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(FromAnsi(t));
  else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(FromAnsi(t));
  else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(FromAnsi(t));
}

uint32_t QtFormView::BackColor(const std::string& c) const {
  QColor col = Widget(c)->palette().color(QPalette::Window);
  return vpm::RGB(col.red(), col.green(), col.blue());
}

void QtFormView::SetBackColor(const std::string& c, uint32_t rgb) {
  QWidget* w = Widget(c);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)));
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

void QtFormView::ClearList(const std::string& c) {
  QWidget* w = Widget(c);
  if (auto* l = qobject_cast<QListWidget*>(w)) l->clear();
  else if (auto* cb = qobject_cast<QComboBox*>(w)) {
    QString text = cb->currentText();
    cb->clear();
    if (cb->isEditable()) cb->setEditText(text);
  }
}

void QtFormView::AddItem(const std::string& c, const std::string& item) {
  QWidget* w = Widget(c);
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    int row = l->count();
    if (l->property("sorted").toBool()) {
      row = 0;
      while (row < l->count() && !ListSortsBefore(item, ToAnsi(l->item(row)->text()))) ++row;
    }
    l->insertItem(row, FromAnsi(item));
  } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
    // As with the classic combo box, adding an item changes neither the text nor the choice and
    // raises no change event (Qt would choose the first item added to an empty list).
    const QSignalBlocker quiet(cb);
    const QString text = cb->currentText();
    const int index = cb->currentIndex();
    cb->addItem(FromAnsi(item));
    if (cb->isEditable()) cb->setEditText(text);
    else cb->setCurrentIndex(index);
  }
}

void QtFormView::SetList(const std::string& c, std::vector<std::string> items) {
  auto* l = qobject_cast<QListWidget*>(Widget(c));
  if (!l || l->property("sorted").toBool()) {
    FormView::SetList(c, std::move(items));
    return;
  }
  // An unsorted list box takes the items in one insertion, not a search for the widget and an
  // insertion per item (a large scene's working lists hold tens of thousands).
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(items.size()));
  for (const std::string& item : items) texts.push_back(FromAnsi(item));
  l->clear();
  l->addItems(texts);
}

void QtFormView::RemoveItem(const std::string& c, int index) {
  QWidget* w = Widget(c);
  if (auto* l = qobject_cast<QListWidget*>(w)) delete l->takeItem(index);
  else if (auto* cb = qobject_cast<QComboBox*>(w)) cb->removeItem(index);
}

int QtFormView::ListCount(const std::string& c) const {
  QWidget* w = Widget(c);
  if (auto* l = qobject_cast<QListWidget*>(w)) return l->count();
  if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->count();
  return 0;
}

std::string QtFormView::ListItem(const std::string& c, int index) const {
  QWidget* w = Widget(c);
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    QListWidgetItem* it = l->item(index);
    return it ? ToAnsi(it->text()) : std::string();
  }
  if (auto* cb = qobject_cast<QComboBox*>(w)) return ToAnsi(cb->itemText(index));
  return {};
}

int QtFormView::ListIndex(const std::string& c) const {
  QWidget* w = Widget(c);
  if (auto* l = qobject_cast<QListWidget*>(w)) return l->currentRow();
  if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->currentIndex();
  return -1;
}

void QtFormView::SetListIndex(const std::string& c, int index) {
  QWidget* w = Widget(c);
  if (auto* l = qobject_cast<QListWidget*>(w)) l->setCurrentRow(index);
  else if (auto* cb = qobject_cast<QComboBox*>(w)) cb->setCurrentIndex(index);
}

namespace {
QTableWidget* Grid(QWidget* w) {
  auto* g = qobject_cast<QTableWidget*>(w);
  if (!g) {
    std::fprintf(stderr, "control %s is no grid\n", qPrintable(w->objectName()));
    std::abort();
  }
  return g;
}
}  // namespace

void QtFormView::ClearGrid(const std::string& c) { Grid(Widget(c))->clearContents(); }
int QtFormView::GridRows(const std::string& c) const { return Grid(Widget(c))->rowCount(); }
void QtFormView::SetGridRows(const std::string& c, int rows) { Grid(Widget(c))->setRowCount(rows > 0 ? rows : 0); }

std::string QtFormView::GridText(const std::string& c, int row, int col) const {
  QTableWidgetItem* it = Grid(Widget(c))->item(row, col);
  return it ? ToAnsi(it->text()) : std::string();
}

void QtFormView::SetGridText(const std::string& c, int row, int col, const std::string& text) {
  QTableWidget* g = Grid(Widget(c));
  if (row < 0 || col < 0 || row >= g->rowCount() || col >= g->columnCount()) return;
  if (QTableWidgetItem* it = g->item(row, col)) it->setText(FromAnsi(text));
  else g->setItem(row, col, new QTableWidgetItem(FromAnsi(text)));
}

int QtFormView::GridColWidth(const std::string& c, int col) const {
  return Grid(Widget(c))->columnWidth(col) * kTwipsPerPixel;
}

void QtFormView::SetGridColWidth(const std::string& c, int col, int twips) {
  Grid(Widget(c))->setColumnWidth(col, (twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

int QtFormView::GridWidthTwips(const std::string& c) const { return Widget(c)->width() * kTwipsPerPixel; }

// Height of the title bar and borders. Before the window is first shown (start-up sets the main
// window's height then) and on platforms without decorations the frame is not known yet: the
// classic window's caption and borders, 25 pixels, stand in for it, so the height hides the
// same controls on every desktop.
int QtFormView::FrameHeight() const {
  const int frame = form_->frameGeometry().height() - form_->geometry().height();
  return frame > 0 ? frame : kClassicFrameHeight;
}

int QtFormView::HeightTwips() const { return (form_->height() + FrameHeight()) * kTwipsPerPixel; }

void QtFormView::SetHeightTwips(int twips) {
  // The outer height includes the title bar; the client area gets the rest.
  int h = twips / kTwipsPerPixel - FrameHeight();
  form_->setFixedHeight(h > 0 ? h : 1);
}

void QtFormView::SetBusy(bool busy) {
  if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

}  // namespace vpm::ui
