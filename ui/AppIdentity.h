// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the desktop knows the program: its icon (shown by every window), and the desktop entry
// that launched it.
#include <QIcon>

namespace vpm::ui {

/// The desktop entry's name without ".desktop"; also the icon's name in the icon theme.
inline constexpr const char* kDesktopId = "org.velloran.ProjectManager";

/// The application icon at every rendered size.
QIcon ApplicationIcon();

/// Gives the running application its icon and desktop entry name.
void SetApplicationIdentity();

}  // namespace vpm::ui
