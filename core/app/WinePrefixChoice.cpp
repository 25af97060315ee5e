// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WinePrefixChoice.h"

#include "app/Installation.h"
#include "platform/WinPath.h"
#include "runtime/Messages.h"

namespace vpm {
namespace {

WinePrefixStart& LastStart() {
  static WinePrefixStart start;
  return start;
}

// The chooser, until it gives a prefix or the user cancels; a folder that is not a prefix is
// refused with a message and the chooser comes back.
std::optional<WinePrefixPick> Pick(const AppState& s, Host& host, const std::vector<platform::WinePrefixInfo>& found) {
  for (;;) {
    auto pick = host.ChooseWinePrefix(found, platform::WinePrefixChosen() ? platform::WinePrefix() : "");
    if (!pick) return std::nullopt;
    while (pick->prefix.size() > 1 && pick->prefix.back() == '/') pick->prefix.pop_back();
    if (platform::IsWinePrefix(pick->prefix)) {
      // A Wine kept in the settings for this prefix wins over the front end's.
      const std::string kept = platform::SavedWineCommand(pick->prefix);
      if (!kept.empty()) pick->wineCommand = kept;
      return pick;
    }
    MsgBox(platform::NotAPrefixMessage(pick->prefix), MsgButtons::OK, MsgIcon::Exclamation, s.MsgTitle);
  }
}

void UseAndRemember(const WinePrefixPick& pick) {
  platform::UseWinePrefix(pick.prefix, pick.wineCommand);
  platform::SaveWinePrefix(pick.prefix, pick.wineCommand);
}

}  // namespace

bool SetUpWinePrefix(const AppState& s, Host& host, const std::string& option, WinePrefixStart& start) {
  start = WinePrefixStart{};
  start.resolution = platform::ResolveWinePrefix(option);
  const platform::PrefixResolution& r = start.resolution;
  LastStart() = start;
  if (!r.problem.empty()) {
    MsgBox(r.problem, MsgButtons::OK, MsgIcon::Critical, s.MsgTitle);
    return false;
  }
  if (!r.prefix.empty()) {
    if (r.source == platform::PrefixSource::Search) {
      UseAndRemember({r.prefix, r.wineCommand});
    } else if (r.source == platform::PrefixSource::Environment) {
      platform::UseWineCommand(r.wineCommand);  // the environment names the prefix already
    } else {
      platform::UseWinePrefix(r.prefix, r.wineCommand);
    }
    return true;
  }
  if (r.source == platform::PrefixSource::None) return true;  // the installation checks tell the user
  // Several prefixes hold the game: the user picks one, once.
  auto pick = Pick(s, host, r.search.found);
  if (!pick) {
    start.cancelled = true;
    LastStart() = start;
    return false;
  }
  UseAndRemember(*pick);
  start.chosenNow = true;
  LastStart() = start;
  return true;
}

bool OfferWinePrefixFolder(AppState& s, Host& host) {
  if (!host.Interactive()) return false;
  for (;;) {
    if (MsgBox("The game was not found in the Wine prefix " + platform::WinePrefix() +
                   ".  Do you want to choose the Wine prefix folder the game is installed in?",
               MsgButtons::YesNo, MsgIcon::Question, s.MsgTitle) != MsgAnswer::Yes)
      return false;
    auto pick = Pick(s, host, platform::SearchWinePrefixes(platform::UserHome()).found);
    if (!pick) return false;
    platform::UseWinePrefix(pick->prefix, pick->wineCommand);
    if (GetInstallPaths(s)) {
      platform::SaveWinePrefix(pick->prefix, pick->wineCommand);
      return true;
    }
  }
}

void ChooseAnotherWinePrefix(AppState& s, Host& host) {
  auto pick = Pick(s, host, platform::SearchWinePrefixes(platform::UserHome()).found);
  if (!pick) return;
  const std::string oldPrefix = platform::WinePrefix(), oldCommand = platform::WineCommandInUse();
  platform::UseWinePrefix(pick->prefix, pick->wineCommand);
  if (GetInstallPaths(s)) {
    platform::SaveWinePrefix(pick->prefix, pick->wineCommand);
    return;
  }
  // The installation checks said what is missing there; the prefix in use stays as it was.
  platform::UseWinePrefix(oldPrefix, oldCommand);
  const bool restored = GetInstallPaths(s);
  (void)restored;  // it passed at start-up; should it fail now, it has said why
}

std::string WinePrefixCaption() {
  std::string caption = "Wine prefix: " + platform::WinePrefix();
  if (!platform::WineCommandInUse().empty()) caption += "  (Wine: " + platform::WineCommandInUse() + ")";
  return caption;
}

const WinePrefixStart& LastWinePrefixStart() {
  return LastStart();
}

}  // namespace vpm
