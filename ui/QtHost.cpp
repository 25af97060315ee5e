// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtHost.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFocusEvent>
#include <QHideEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

#include "FormGeometry.h"
#include "QtMessenger.h"
#include "WinePrefixChooser.h"
#include "platform/FileSystem.h"
#include "platform/WinPath.h"
#include "runtime/OutsideWaits.h"
#include "shell/Events.h"

namespace vpm::ui {

QtHost::QtHost(vpm::AppState& state) : state_(state) {}

QtHost::~QtHost() {
  // A control losing the focus while its window is destroyed raises no more events: the
  // handlers would look up controls that are already gone.
  for (auto& [name, l] : loaded_)
    if (l.widget) l.widget->removeEventFilter(this);
  for (auto& [name, l] : loaded_)
    if (l.widget)
      for (QWidget* child : l.widget->findChildren<QWidget*>()) child->removeEventFilter(this);
  for (auto& [name, l] : loaded_)
    if (l.widget) delete l.widget.data();
}

void QtHost::Register(const std::string& formName, Factory factory) { factories_[formName] = std::move(factory); }

QtHost::Loaded& QtHost::Ensure(const std::string& formName) {
  auto it = loaded_.find(formName);
  if (it != loaded_.end() && it->second.widget) return it->second;
  auto f = factories_.find(formName);
  if (f == factories_.end()) qFatal("no window named %s", formName.c_str());
  QWidget* w = f->second();
  w->setObjectName(QString::fromStdString(formName));
  auto* view = new QtFormView(w);
  view->onChange = [this, formName](const std::string& c) { vpm::DispatchEvent(state_, *this, formName, c); };
  view->onLostFocus = [this, formName](const std::string& c) {
    vpm::DispatchLostFocus(state_, *this, formName, c);
  };
  view->onDblClick = [this, formName](const std::string& c) { vpm::DispatchDblClick(state_, *this, formName, c); };
  w->installEventFilter(this);
  for (QWidget* child : w->findChildren<QWidget*>())
    if (!child->objectName().isEmpty()) child->installEventFilter(this);
  Loaded& l = loaded_[formName];
  l.widget = w;
  l.view = view;
  return l;
}

QWidget* QtHost::Widget(const std::string& formName) const {
  auto it = loaded_.find(formName);
  return it == loaded_.end() ? nullptr : it->second.widget.data();
}

vpm::FormView& QtHost::Form(const std::string& formName) { return *Ensure(formName).view; }

void QtHost::Load(const std::string& formName) { Ensure(formName); }

void QtHost::CentreOnce(Loaded& form) {
  // Every form's Load centres it; showing it again (a dialog reopened, the main window after a
  // run) leaves it where it is.
  if (form.centred) return;
  CenterOnScreen(form.widget);
  form.centred = true;
}

void QtHost::Show(const std::string& formName) {
  Loaded& l = Ensure(formName);
  CentreOnce(l);
  l.widget->show();
}

void QtHost::ShowModal(const std::string& formName) {
  const vpm::OutsideWait waiting;  // the user may change files while the window is up
  Loaded& l = Ensure(formName);
  QWidget* w = l.widget;
  QWidget* main = Widget(vpm::forms::kMain);
  if (auto* dialog = qobject_cast<QDialog*>(w)) {
    CentreOnce(l);
    dialog->exec();
    return;
  }
  // A plain window made modal: wait in a local event loop until it is hidden.
  if (main && main != w) w->setParent(main, Qt::Dialog);
  w->setWindowModality(Qt::ApplicationModal);
  CentreOnce(l);
  w->show();
  QEventLoop loop;
  w->setProperty("vpmModalLoop", QVariant::fromValue(static_cast<void*>(&loop)));
  loop.exec();
  w->setProperty("vpmModalLoop", QVariant());
}

void QtHost::Hide(const std::string& formName) {
  if (QWidget* w = Widget(formName)) {
    if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) dialog->done(0);
    else w->hide();
  }
}

bool QtHost::eventFilter(QObject* watched, QEvent* event) {
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w) return false;
  if (event->type() == QEvent::Hide && w->isWindow()) {
    if (void* loop = w->property("vpmModalLoop").value<void*>()) static_cast<QEventLoop*>(loop)->quit();
  } else if (event->type() == QEvent::Close && w->isWindow()) {
    const std::string formName = w->objectName().toStdString();
    if (!shuttingDown_ && !vpm::QueryUnload(state_, *this, formName)) {
      event->ignore();
      return true;
    }
  } else if (event->type() == QEvent::FocusOut && !w->isWindow()) {
    QWidget* form = w->window();
    const std::string formName = form->objectName().toStdString();
    auto it = loaded_.find(formName);
    if (it != loaded_.end() && it->second.view && it->second.view->onLostFocus)
      it->second.view->onLostFocus(w->objectName().toStdString());
  }
  return false;
}

namespace {

// The file dialog also takes a typed Windows path ("Z:\home\ann\Dune\Dune.prj", as the
// program itself shows paths): its Open button is usable once the path names an existing file,
// and the drive table turns it into the native file before the dialog takes it. Native paths
// and names go to the dialog as they are.
class WinPathFileDialog : public QFileDialog {
 public:
  WinPathFileDialog(QWidget* parent, const QString& caption) : QFileDialog(parent, caption) {
    setOption(QFileDialog::DontUseNativeDialog);  // the typed name must pass through accept()
    if (auto* edit = findChild<QLineEdit*>("fileNameEdit"))
      connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (NativeFileOf(text).isEmpty()) return;
        if (auto* buttons = findChild<QDialogButtonBox*>("buttonBox"))
          if (QPushButton* open = buttons->button(QDialogButtonBox::Open)) open->setEnabled(true);
      });
  }
  void accept() override {
    if (auto* edit = findChild<QLineEdit*>("fileNameEdit")) {
      const QString native = NativeFileOf(edit->text());
      if (!native.isEmpty()) edit->setText(native);
    }
    QFileDialog::accept();
  }

 private:
  // The native file a typed Windows path names, when it exists; "" otherwise.
  static QString NativeFileOf(const QString& text) {
    const std::string typed = ToAnsi(text.trimmed());
    if (typed.empty() || typed[0] == '/') return "";
    const auto win = vpm::platform::TypedPathToWindows(typed);
    if (!win || !vpm::platform::FileExists(*win)) return "";
    const auto native = vpm::platform::ToNative(*win);
    return native ? QString::fromStdString(*native) : QString();
  }
};

}  // namespace

QStringList QtNameFilters(const std::string& filter) {
  QStringList parts = FromAnsi(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    QSet<QString> all;
    QStringList list;
    for (const QString& p : patterns)
      for (const QString& v : {p, p.toLower(), p.toUpper()})
        if (!all.contains(v)) {
          all.insert(v);
          list << v;
        }
    QString label = parts[i];
    int paren = label.indexOf('(');
    if (paren >= 0) label = label.left(paren).trimmed();
    out << QString("%1 (%2)").arg(label, list.join(' '));
  }
  return out;
}

std::string QtHost::AskFile(const vpm::FileDialogRequest& r) {
  const vpm::OutsideWait waiting;  // the user may change files while the dialog is up
  if (fileDialogOverride) return fileDialogOverride(r);
  WinPathFileDialog dialog(Widget(vpm::forms::kMain), FromAnsi(r.title));
  auto native = vpm::platform::ToNative(r.initialFolder);
  if (native) dialog.setDirectory(QString::fromStdString(*native));
  QStringList filters = QtNameFilters(r.filter);
  dialog.setNameFilters(filters);
  if (r.filterIndex >= 1 && r.filterIndex <= filters.size()) dialog.selectNameFilter(filters[r.filterIndex - 1]);
  dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!r.fileName.empty()) dialog.selectFile(FromAnsi(r.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return "";
  auto win = vpm::platform::ToWindows(dialog.selectedFiles().first().toStdString());
  return win ? *win : std::string();
}

std::optional<vpm::WinePrefixPick> QtHost::ChooseWinePrefix(const std::vector<vpm::platform::WinePrefixInfo>& found,
                                                            const std::string& current) {
  const vpm::OutsideWait waiting;
  QWidget* main = Widget(vpm::forms::kMain);
  auto askFolder = [this, main]() -> QString {
    if (folderDialogOverride) return folderDialogOverride();
    // Prefixes usually live in hidden folders (~/.wine, ~/.local/share/...): the dialog shows them.
    QFileDialog dialog(main, "Wine prefix folder (with system.reg and drive_c)",
                       QString::fromStdString(vpm::platform::UserHome()));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setFilter(QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
  };
  WinePrefixChooser chooser(found, current, askFolder, main);
  if (chooser.exec() != QDialog::Accepted) return std::nullopt;
  return chooser.Pick();
}

void QtHost::DoEvents() {
  if (inDoEvents_) return;
  inDoEvents_ = true;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  inDoEvents_ = false;
}

void QtHost::ShutDown() {
  shuttingDown_ = true;
  for (auto& [name, l] : loaded_)
    if (l.widget) l.widget->hide();
  QCoreApplication::exit(0);
}

}  // namespace vpm::ui
