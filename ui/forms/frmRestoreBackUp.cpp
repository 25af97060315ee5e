// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmRestoreBackUp.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLocale>
#include <QStyledItemDelegate>

#include "ui_frmRestoreBackUp.h"

namespace {

// The grid's dates come as the program keeps them ("12/13/2026 2:05:09 PM"); the grid shows them
// in the user's own short date and time format. Any other text (the header) is shown as it is.
class UserDateDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QString displayText(const QVariant& value, const QLocale&) const override {
    const QString text = value.toString();
    const QLocale c = QLocale::c();
    QDateTime when = c.toDateTime(text, QStringLiteral("M/d/yyyy h:mm:ss AP"));
    if (!when.isValid()) when = QDateTime(c.toDate(text, QStringLiteral("M/d/yyyy")), QTime(0, 0));
    return when.isValid() ? QLocale::system().toString(when, QLocale::ShortFormat) : text;
  }
};

}  // namespace

frmRestoreBackUp::frmRestoreBackUp(QWidget* parent)
    : ClassicDialog(parent), ui_(std::make_unique<Ui::frmRestoreBackUp>()) {
  ui_->setupUi(this);
  // The dates take what they need, the names the rest of the width (a long name is shortened in
  // its middle), so the grid needs no horizontal scroll bar.
  QTableWidget* grid = ui_->MSFlexGrid1;
  grid->setItemDelegateForColumn(1, new UserDateDelegate(grid));
  grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  grid->setTextElideMode(Qt::ElideMiddle);
  FinishLoad();
}

frmRestoreBackUp::~frmRestoreBackUp() = default;
