// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which Wine prefix the program works in: decided at start-up (--prefix, $WINEPREFIX, the user's
// choice of last time, a search of the home), asked once when several prefixes hold the game,
// offered again when the installation checks fail, and changed from Advanced Settings.
#include <string>

#include "app/AppState.h"
#include "app/Host.h"
#include "platform/WinePrefixes.h"

namespace vpm {

/// How the start-up decision went.
struct WinePrefixStart {
  platform::PrefixResolution resolution;  ///< what was decided without asking
  bool chosenNow = false;                 ///< the user picked it in the chooser now
  bool cancelled = false;                 ///< several held the game and none was picked
};

/// Puts the prefix in use at start-up (see platform::ResolveWinePrefix for the order). A prefix
/// found by the search, or picked by the user in the chooser when several hold the game, is
/// remembered for the next start; --prefix and $WINEPREFIX are not. A --prefix that is not a
/// prefix is reported with a critical message. With no prefix found nothing is put in use.
/// Returns false when the program cannot go on (the --prefix refused, the chooser cancelled).
bool SetUpWinePrefix(const AppState& state, Host& host, const std::string& option, WinePrefixStart& start);

/// After the installation checks failed: asks whether to choose the prefix folder the game is
/// in, shows the chooser (the prefixes the search finds, and any folder), and checks the
/// installation again in the chosen prefix, until the checks pass (true) or the user gives up
/// (false). Only where a person answers (Host::Interactive).
bool OfferWinePrefixFolder(AppState& state, Host& host);

/// Advanced Settings' button: the chooser over a new search; the pick is put in use when the
/// installation checks pass there (and remembered), else the prefix in use stays.
void ChooseAnotherWinePrefix(AppState& state, Host& host);

/// The prefix in use as Advanced Settings shows it, with its Wine command when it is not `wine`.
std::string WinePrefixCaption();

/// The last start-up decision (for the headless command's report).
const WinePrefixStart& LastWinePrefixStart();

}  // namespace vpm
