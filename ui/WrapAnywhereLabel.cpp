// SPDX-License-Identifier: GPL-3.0-or-later
#include "WrapAnywhereLabel.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QTextOption>
#include <memory>
#include <vector>

namespace vpm::ui {
namespace {

// A zero-width break opportunity: a path wraps after its "\" separators, between its names.
constexpr QChar kBreakAfterSeparator(0x200B);

QString DisplayText(const QLabel& label) {
  QString text = label.text();
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  text.replace(QLatin1Char('\\'), QStringLiteral("\\") + kBreakAfterSeparator);
  return text;
}

QRect TextRect(const QLabel& label) {
  const int m = label.margin();
  return label.contentsRect().adjusted(m, m, -m, -m);
}

// Lays out each paragraph of the text within the label's width, one below the other.
std::vector<std::unique_ptr<QTextLayout>> Layout(const QLabel& label) {
  const qreal width = TextRect(label).width();
  QTextOption option(label.alignment());
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  std::vector<std::unique_ptr<QTextLayout>> paragraphs;
  qreal y = 0;
  for (const QString& paragraph : DisplayText(label).split(QLatin1Char('\n'))) {
    auto layout = std::make_unique<QTextLayout>(paragraph, label.font());
    layout->setTextOption(option);
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
      line.setLineWidth(width);
      line.setPosition(QPointF(0, y));
      y += line.height();
    }
    layout->endLayout();
    paragraphs.push_back(std::move(layout));
  }
  return paragraphs;
}

class WrapAnywherePainter : public QObject {
 public:
  explicit WrapAnywherePainter(QLabel* label) : QObject(label), label_(label) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != label_ || event->type() != QEvent::Paint) return false;
    QLabel& label = *label_;
    QPainter painter(&label);
    // The frame, as QFrame draws it.
    QStyleOptionFrame frame;
    frame.initFrom(&label);
    frame.frameShape = label.frameShape();
    frame.rect = label.frameRect();
    frame.lineWidth = label.lineWidth();
    frame.midLineWidth = label.midLineWidth();
    if (label.frameShadow() == QFrame::Sunken)
      frame.state |= QStyle::State_Sunken;
    else if (label.frameShadow() == QFrame::Raised)
      frame.state |= QStyle::State_Raised;
    label.style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, &label);
    // The text, in the label's own colour for its state.
    const QRect rect = TextRect(label);
    painter.setClipRect(rect);
    painter.setFont(label.font());
    painter.setPen(
        label.palette().color(label.isEnabled() ? QPalette::Active : QPalette::Disabled, label.foregroundRole()));
    for (const auto& paragraph : Layout(label)) paragraph->draw(&painter, rect.topLeft());
    return true;
  }

 private:
  QLabel* label_;
};

}  // namespace

void WrapAnywhere(QLabel& label) {
  label.installEventFilter(new WrapAnywherePainter(&label));
  label.update();
}

QStringList WrappedLines(const QLabel& label) {
  QStringList lines;
  for (const auto& paragraph : Layout(label))
    for (int i = 0; i < paragraph->lineCount(); ++i) {
      const QTextLine line = paragraph->lineAt(i);
      lines << paragraph->text().mid(line.textStart(), line.textLength()).remove(kBreakAfterSeparator);
    }
  return lines;
}

}  // namespace vpm::ui
