// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One processing run on the plain-value windows, as the user would make it in the main window:
// the program starts as it always does (registry, installation checks), opens the project through
// the Browse button's own handler, sets the main window's controls through their change handlers,
// and presses Process. The command line that asks for such a run lives with its executable.
#include <functional>
#include <string>
#include <vector>

#include "runtime/Messages.h"

namespace vpm {

/// The message that ends a run without errors.
inline constexpr const char* kProcessingComplete = "VPM Processing Complete!";

/// One control of the main window set as the user would: a check box ticked to a value, or a
/// text typed into a box (its change event, then leaving it).
struct ControlSetting {
  enum class Kind { Tick, Type };
  Kind kind = Kind::Tick;
  std::string control = {};
  int value = 0;             ///< Tick: the box's value (0, 1)
  std::string text = {};     ///< Type: the text typed
  std::string askedBy = {};  ///< who asked for it, named in a refusal ("--hidef")
};

/// What a run is asked to do.
struct HeadlessRun {
  std::string project;                   ///< a native path, or a Windows path of the drive map
  std::vector<ControlSetting> settings;  ///< applied in order, after the project has opened
  /// Gets the texture runner's status each time the run starts to wait for another run's texture
  /// compiler (what the runner window shows meanwhile); may be empty.
  std::function<void(const std::string& status)> onWaiting = {};
  std::string winePrefix = {};           ///< the Wine prefix folder given (--prefix); "" = found as usual
};

/// How a run ended.
struct HeadlessOutcome {
  enum class Kind {
    Complete,    ///< processing ended with kProcessingComplete
    Incomplete,  ///< processing ended with errors, or was stopped before it started
    Refused,     ///< start-up failed or the project was refused
  };
  Kind kind = Kind::Incomplete;
  /// Why the run stopped where no message box said so (the project file not found, a control
  /// the window does not offer for this project); empty otherwise.
  std::string problem;
};

/// Runs one processing run. Every message the windows show goes to `onMessage` as it is shown;
/// a question is answered with its default button. The change log is written but not opened.
HeadlessOutcome RunHeadlessSession(const HeadlessRun& run, const std::function<void(const Message&)>& onMessage);

}  // namespace vpm
