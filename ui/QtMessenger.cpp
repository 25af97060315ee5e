// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtMessenger.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QString>

#include "platform/WinPath.h"

namespace vpm::ui {
namespace {

// Windows-1252 0x80..0x9F; the rest of the upper half is Latin-1.
const char16_t kCp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                  0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

}  // namespace

QString FromAnsi(const std::string& bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  for (char c : bytes) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 && u < 0xA0) {
      // Undefined code points keep their byte value, so a round trip gives the same bytes.
      char16_t mapped = kCp1252High[u - 0x80];
      out.append(QChar(mapped == 0xFFFD ? char16_t(u) : mapped));
    } else {
      out.append(QChar(char16_t(u)));
    }
  }
  return out;
}

std::string ToAnsi(const QString& text) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  for (QChar ch : text) {
    char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF) || (u >= 0x80 && u < 0xA0)) {
      out.push_back(static_cast<char>(u));
      continue;
    }
    char mapped = '?';
    for (int i = 0; i < 32; ++i)
      if (kCp1252High[i] == u) mapped = static_cast<char>(0x80 + i);
    out.push_back(mapped);
  }
  return out;
}

QString DefaultTitle() { return FromAnsi(vpm::platform::AppExeName()); }

int TitleBarWidth(const QString& title) {
  // Title bars commonly set their title in bold; beside it sit the window's icon and close box.
  QFont bold = QApplication::font();
  bold.setBold(true);
  constexpr int kIconAndButtons = 120;
  return QFontMetrics(bold).horizontalAdvance(title) + kIconAndButtons;
}

vpm::MsgAnswer QtMessenger::Show(const vpm::Message& message) {
  QMessageBox box(QApplication::activeWindow());
  box.setText(FromAnsi(message.text));
  box.setWindowTitle(message.title ? FromAnsi(*message.title) : DefaultTitle());
  switch (message.icon) {
    case vpm::MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case vpm::MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case vpm::MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case vpm::MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case vpm::MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
  }
  using SB = QMessageBox::StandardButton;
  QMessageBox::StandardButtons buttons;
  switch (message.buttons) {
    case vpm::MsgButtons::OK: buttons = SB::Ok; break;
    case vpm::MsgButtons::OKCancel: buttons = SB::Ok | SB::Cancel; break;
    case vpm::MsgButtons::YesNo: buttons = SB::Yes | SB::No; break;
    case vpm::MsgButtons::YesNoCancel: buttons = SB::Yes | SB::No | SB::Cancel; break;
    case vpm::MsgButtons::RetryCancel: buttons = SB::Retry | SB::Cancel; break;
    case vpm::MsgButtons::AbortRetryIgnore: buttons = SB::Abort | SB::Retry | SB::Ignore; break;
  }
  box.setStandardButtons(buttons);
  // A short message gives a box too narrow for its title, which the title bar then cuts
  // ("Vellor... anager"): a spacer makes the box at least as wide as its title bar needs. The
  // box sizes itself from its layout whenever the layout changes, so the spacer is what lasts.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(TitleBarWidth(box.windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  // The default button, counted in the order the classic box shows them (Yes before No).
  const SB order[] = {SB::Ok, SB::Yes, SB::No, SB::Abort, SB::Retry, SB::Ignore, SB::Cancel};
  int index = message.defaultButton;
  for (SB b : order)
    if (buttons.testFlag(b) && index-- == 0) {
      box.setDefaultButton(b);
      break;
    }
  switch (box.exec()) {
    case SB::Ok: return vpm::MsgAnswer::OK;
    case SB::Cancel: return vpm::MsgAnswer::Cancel;
    case SB::Yes: return vpm::MsgAnswer::Yes;
    case SB::No: return vpm::MsgAnswer::No;
    case SB::Retry: return vpm::MsgAnswer::Retry;
    case SB::Abort: return vpm::MsgAnswer::Abort;
    case SB::Ignore: return vpm::MsgAnswer::Ignore;
    default: break;
  }
  // Closing the box by its close button counts as its cancel (or only) button.
  return message.buttons == vpm::MsgButtons::YesNo ? vpm::MsgAnswer::No
         : message.buttons == vpm::MsgButtons::OK  ? vpm::MsgAnswer::OK
                                                    : vpm::MsgAnswer::Cancel;
}

}  // namespace vpm::ui
