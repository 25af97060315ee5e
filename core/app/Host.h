// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the core asks of the program around it: its windows by name, showing a dialog modally,
// the system's file dialog, and ending the program. The Qt program implements it with real
// windows; ValueHost implements it over plain-value forms for tests and headless runs.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/FormView.h"
#include "controls/AdvancedSettings.h"
#include "controls/BackUpProject.h"
#include "controls/Main.h"
#include "controls/ObjectSoundOptions.h"
#include "controls/OpenFile.h"
#include "controls/OptionalFiles.h"
#include "controls/ReadPRJ.h"
#include "controls/RestoreBackUp.h"
#include "controls/RunMakeCmp.h"
#include "controls/SoundOptions.h"
#include "controls/StaticSoundOptions.h"
#include "controls/View3X3CoordinateMap.h"
#include "controls/View5X5CoordinateMap.h"
#include "platform/WinePrefixes.h"

namespace vpm {

/// Names of the program's windows.
namespace forms {
inline constexpr const char* kMain = ctl::Main::kForm;
inline constexpr const char* kAdvancedSettings = ctl::AdvancedSettings::kForm;
inline constexpr const char* kOptionalFiles = ctl::OptionalFiles::kForm;
inline constexpr const char* kOpenFile = ctl::OpenFile::kForm;
inline constexpr const char* kSoundOptions = ctl::SoundOptions::kForm;
inline constexpr const char* kStaticSoundOptions = ctl::StaticSoundOptions::kForm;
inline constexpr const char* kObjectSoundOptions = ctl::ObjectSoundOptions::kForm;
inline constexpr const char* kRunMakeCmp = ctl::RunMakeCmp::kForm;
inline constexpr const char* kReadPRJ = ctl::ReadPRJ::kForm;
inline constexpr const char* kBackUpProject = ctl::BackUpProject::kForm;
inline constexpr const char* kRestoreBackUp = ctl::RestoreBackUp::kForm;
inline constexpr const char* kView3X3CoordinateMap = ctl::View3X3CoordinateMap::kForm;
inline constexpr const char* kView5X5CoordinateMap = ctl::View5X5CoordinateMap::kForm;
}  // namespace forms

/// The system's open/save dialog as the program asks for it.
struct FileDialogRequest {
  std::string title;
  std::string initialFolder;  ///< Windows path
  std::string filter;         ///< "PRJ File (*.prj)|*.prj" style: description|pattern pairs
  int filterIndex = 1;        ///< 1-based
  bool save = false;
  std::string fileName;  ///< proposed name
};

/// The Wine prefix the user picked in the chooser.
struct WinePrefixPick {
  std::string prefix;       ///< native folder
  std::string wineCommand;  ///< the Wine to start its programs with ("" = `wine`)
};

class Host {
 public:
  virtual ~Host() = default;
  /// The window of that name (see forms::).
  virtual FormView& Form(const std::string& formName) = 0;
  /// Loads a window without showing it (its controls exist from now on).
  virtual void Load(const std::string& formName) = 0;
  /// Shows a window without blocking (the main window).
  virtual void Show(const std::string& formName) = 0;
  /// Shows a window modally over the main window; returns when it has been hidden.
  virtual void ShowModal(const std::string& formName) = 0;
  /// Hides a window (a modal one returns from ShowModal).
  virtual void Hide(const std::string& formName) = 0;
  /// Asks the user for a file with the system's dialog; the chosen file (Windows path), or ""
  /// when the user cancels. The chosen file must exist.
  virtual std::string AskFile(const FileDialogRequest& request) = 0;
  /// Ends the program once the running handler has returned; handlers return at once after it.
  virtual void ShutDown() = 0;
  /// True once ShutDown has been asked for.
  virtual bool ShuttingDown() const = 0;
  /// Lets the windows repaint and take the user's input during long work (the runtime's DoEvents).
  /// A call made while another runs returns at once. Does nothing where there are no windows.
  virtual void DoEvents() {}
  /// True where a person answers the windows (the window program); false for the headless
  /// command, which cannot ask.
  virtual bool Interactive() const { return false; }
  /// Asks the user which of the prefixes holding the game to use (the one in use is `current`,
  /// "" when none); the chooser also lets the user pick another folder, which comes back with an
  /// empty Wine command. nullopt when the user cancels or there is nobody to ask.
  virtual std::optional<WinePrefixPick> ChooseWinePrefix(const std::vector<platform::WinePrefixInfo>& found,
                                                         const std::string& current) {
    (void)found;
    (void)current;
    return std::nullopt;
  }

  /// Answers the next file dialog with this file (a Windows path) instead of showing it: a
  /// project named on the command line, or handed over by a second start of the program, goes
  /// the Browse button's own way.
  void AnswerNextFileDialog(std::string winPath) { nextFileAnswer_ = std::move(winPath); }
  /// The answer set by AnswerNextFileDialog, once.
  std::optional<std::string> TakeFileAnswer() { return std::exchange(nextFileAnswer_, std::nullopt); }

 private:
  std::optional<std::string> nextFileAnswer_;
};

}  // namespace vpm
