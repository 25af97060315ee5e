// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program session over plain-value windows with the sound editors' lists filled as start-up
// fills them, for driving the Sound Options dialog and the two sound editors by control name.
// Modal windows return at once unless a test scripts them (host.onShow); their controls keep
// their values, so a test can go on clicking them afterwards.
#include <string>
#include <vector>

#include "controls/Main.h"
#include "support/ProjectSession.h"

namespace vpm::test {

class SoundSession : public ProjectSession {
 public:
  SoundSession();

  ValueFormView& Options() { return host.Form(forms::kSoundOptions); }
  ValueFormView& Static() { return host.Form(forms::kStaticSoundOptions); }
  ValueFormView& Object() { return host.Form(forms::kObjectSoundOptions); }

  /// The items of the Sound Options dialog's lstSoundINI.
  std::vector<std::string> Listing();
  /// Presses the main window's Sound Options button.
  void PressSoundOptions() { Main().Click(ctl::Main::btnSoundOptions); }
};

/// The lines of a file's text split at CR LF (the form the sound dialogs write).
std::vector<std::string> CrLfLines(const std::string& text);

}  // namespace vpm::test
