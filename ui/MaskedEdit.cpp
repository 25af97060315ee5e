#include "MaskedEdit.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace vpm::ui {
namespace {

void Accept(QLineEdit& box, const QString& pattern) {
  box.setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), &box));
}

}  // namespace

void SetDigitsMask(QLineEdit& box, int digits) {
  Accept(box, QStringLiteral("[0-9]{0,%1}").arg(digits));
  box.setMaxLength(digits);
}

void SetFixedPointMask(QLineEdit& box, int intDigits, int decimals) {
  Accept(box, QStringLiteral("[-+]?[0-9]{0,%1}([.][0-9]{0,%2})?").arg(intDigits).arg(decimals));
}

void SetDecimalInput(QLineEdit& box) {
  Accept(box, QStringLiteral("[-+]?[0-9]*[.]?[0-9]*"));
}

}  // namespace vpm::ui
