// SPDX-License-Identifier: GPL-3.0-or-later
#include "WinePrefixChooser.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vpm::ui {
namespace {

// Registry text is in the Windows code page; paths on this side are the system's own bytes.
QString FromAnsi(const std::string& s) {
  QString out;
  for (unsigned char c : s) out += QChar(c);
  return out;
}

}  // namespace

QString WinePrefixLine(const vpm::platform::WinePrefixInfo& info) {
  QString line = QString::fromStdString(info.path);
  if (!info.frontEnd.empty()) line += "  (" + QString::fromStdString(info.frontEnd) + ")";
  line += "\n    game: " + FromAnsi(info.gameFolder);
  if (!info.wineCommand.empty()) line += "\n    Wine: " + QString::fromStdString(info.wineCommand);
  return line;
}

WinePrefixChooser::WinePrefixChooser(const std::vector<vpm::platform::WinePrefixInfo>& found,
                                     const std::string& current, std::function<QString()> askFolder, QWidget* parent)
    : QDialog(parent), found_(found), askFolder_(std::move(askFolder)) {
  setObjectName("frmWinePrefixChooser");
  setWindowTitle("Velloran Project Manager");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(found_.empty() ? "Choose the Wine prefix folder the game is installed in."
                                         : "The game is installed in more than one Wine prefix.  Choose the one "
                                           "to work with; the choice is kept for the next start.",
                          this);
  text->setObjectName("lblChooseWinePrefix");
  text->setWordWrap(true);
  layout->addWidget(text);
  list_ = new QListWidget(this);
  list_->setObjectName("lstWinePrefixes");
  list_->setAccessibleName("Wine prefixes holding the game");
  for (const auto& info : found_) list_->addItem(WinePrefixLine(info));
  list_->setVisible(!found_.empty());
  for (size_t i = 0; i < found_.size(); ++i)
    if (found_[i].path == current) list_->setCurrentRow(static_cast<int>(i));
  if (list_->currentRow() < 0 && !found_.empty()) list_->setCurrentRow(0);
  layout->addWidget(list_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* use = buttons->addButton("&Use", QDialogButtonBox::AcceptRole);
  use->setObjectName("btnUseWinePrefix");
  use->setEnabled(!found_.empty());
  use->setDefault(!found_.empty());
  QPushButton* other = buttons->addButton("&Other folder...", QDialogButtonBox::ActionRole);
  other->setObjectName("btnOtherWinePrefix");
  QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName("btnCancelWinePrefix");
  layout->addWidget(buttons);
  connect(use, &QPushButton::clicked, this, &WinePrefixChooser::UseSelected);
  connect(other, &QPushButton::clicked, this, &WinePrefixChooser::OtherFolder);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, &WinePrefixChooser::UseSelected);
  resize(560, found_.empty() ? 120 : 300);
}

void WinePrefixChooser::UseSelected() {
  const int row = list_->currentRow();
  if (row < 0 || row >= static_cast<int>(found_.size())) return;
  pick_ = vpm::WinePrefixPick{found_[static_cast<size_t>(row)].path, found_[static_cast<size_t>(row)].wineCommand};
  accept();
}

void WinePrefixChooser::OtherFolder() {
  const QString folder = askFolder_ ? askFolder_() : QString();
  if (folder.isEmpty()) return;
  pick_ = vpm::WinePrefixPick{folder.toStdString(), ""};
  accept();
}

}  // namespace vpm::ui
