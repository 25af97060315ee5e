// SPDX-License-Identifier: GPL-3.0-or-later
#include "MaskedEdit.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <optional>

namespace vpm::ui {
namespace {

// The box's mask in Qt's notation, kept while the box shows a text its mask cannot hold.
constexpr char kMaskProperty[] = "vpmClassicMask";

// The validator of a box typing without its mask (a number box, or a masked box showing a text
// the mask cannot hold); a masked box checks what is typed through its mask alone.
QValidator* PlainValidator(QLineEdit& box) {
  return box.findChild<QRegularExpressionValidator*>();
}

// A comma typed into a number box is its decimal point, as on a keyboard of a comma-decimal
// locale (its keypad's decimal key types a comma too): the box gets the key as a ".".
class CommaAsPoint : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->text() != QStringLiteral(",")) return false;
    QKeyEvent point(key->type(), Qt::Key_Period, key->modifiers(), QStringLiteral("."), key->isAutoRepeat());
    QCoreApplication::sendEvent(watched, &point);
    return true;
  }
};

// The number boxes' validator: a comma in a typed or pasted text is the decimal point.
class NumberValidator : public QRegularExpressionValidator {
 public:
  using QRegularExpressionValidator::QRegularExpressionValidator;
  State validate(QString& input, int& pos) const override {
    input.replace(QLatin1Char(','), QLatin1Char('.'));
    return QRegularExpressionValidator::validate(input, pos);
  }
};

void Accept(QLineEdit& box, const QString& pattern) {
  box.setLocale(QLocale::c());
  box.setValidator(new NumberValidator(QRegularExpression(pattern), &box));
}

// Number boxes with a decimal point take the comma for it.
void TakeCommaAsPoint(QLineEdit& box) {
  static const QString kName = QStringLiteral("vpmCommaAsPoint");
  if (box.findChild<QObject*>(kName, Qt::FindDirectChildrenOnly)) return;
  auto* filter = new CommaAsPoint(&box);
  filter->setObjectName(kName);
  box.installEventFilter(filter);
}

void UseMask(QLineEdit& box, const QString& mask) {
  box.setProperty(kMaskProperty, mask);
  box.setValidator(nullptr);
  box.setInputMask(mask);
}

// A literal of our masks: a character of the mask that is no place ("#" or "0"), such as ".".
bool IsLiteral(const QString& mask, QChar c) {
  return c != '#' && c != '0' && mask.section(';', 0, 0).contains(c);
}

// What a box with the mask holds for `text`; nothing when the mask does not show the text whole.
// Whole means the text itself, perhaps followed by the mask's literals ("0" in "####.#" is "0.").
std::optional<QString> HeldByMask(const QString& mask, const QString& text) {
  QLineEdit probe;
  probe.setInputMask(mask);
  probe.setText(text);
  const QString held = probe.text();
  if (!held.startsWith(text)) return std::nullopt;
  for (QChar c : QStringView(held).mid(text.size()))
    if (!IsLiteral(mask, c)) return std::nullopt;
  return held;
}

}  // namespace

void SetDigitsMask(QLineEdit& box, int digits) {
  Accept(box, QStringLiteral("[0-9]{0,%1}").arg(digits));
  UseMask(box, QString(digits, '0') + QStringLiteral(";_"));
}

void SetFixedPointMask(QLineEdit& box, int intDigits, int decimals) {
  // Without its mask (a number the mask cannot hold) the box takes any number of integer digits,
  // so that the user can edit that number down.
  Accept(box, QStringLiteral("[-+]?[0-9]*([.][0-9]{0,%1})?").arg(decimals));
  UseMask(box, QStringLiteral("#") + QString(intDigits - 1, '0') + QStringLiteral(".") + QString(decimals, '0') +
                   QStringLiteral(";_"));
  TakeCommaAsPoint(box);
}

void SetDecimalInput(QLineEdit& box) {
  Accept(box, QStringLiteral("[-+]?[0-9]*[.]?[0-9]*"));
  TakeCommaAsPoint(box);
}

QString BoxText(const QLineEdit& box) {
  QString text = box.text();
  const QString mask = box.inputMask();
  if (mask.isEmpty()) return text;
  while (!text.isEmpty() && IsLiteral(mask, text.back())) text.chop(1);
  return text;
}

void SetBoxText(QLineEdit& box, const QString& text) {
  const QString mask = box.property(kMaskProperty).toString();
  if (mask.isEmpty()) {
    box.setText(text);
    return;
  }
  QString shown = text;
  static const QRegularExpression spareZero(QStringLiteral("^([-+]?)0(?=[0-9])"));
  while (!HeldByMask(mask, shown) && spareZero.match(shown).hasMatch()) shown.replace(spareZero, QStringLiteral("\\1"));
  const std::optional<QString> held = HeldByMask(mask, shown);
  const bool masked = held.has_value();
  if (!masked) shown = text;
  if (masked == !box.inputMask().isEmpty()) {
    // The same text again (a slider writing back the value just typed) leaves the cursor where
    // the user is typing.
    if (box.text() != held.value_or(shown)) box.setText(shown);
    return;
  }
  // Switching the mask rewrites the old text on the way; the one change the program makes is
  // from the old text to the new.
  const QString before = box.text();
  {
    const QSignalBlocker quiet(box);
    box.setInputMask(masked ? mask : QString());
    box.setValidator(masked ? nullptr : PlainValidator(box));
    box.setText(shown);
  }
  if (box.text() != before) Q_EMIT box.textChanged(box.text());
}

}  // namespace vpm::ui
