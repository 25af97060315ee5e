// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's effects in one object, in the spirit of LevelDB's Env: how it shows messages and
// documents, pauses, starts outside programs, gives a started program time to close, where its
// own folder is, which INI engine serves the profile calls, and how tests make file operations
// fail. The program's start owns one beside its AppState and installs it with ScopedServices
// (the window, the headless command); a test installs a changed copy the same way and gets the
// previous services back when its scope ends. Code that needs an effect asks CurrentServices() at
// that moment; callers keep calling MsgBox, Pause, ShellOpen and the file operations as before.
//
// The object lives on the lowest floor because its lowest user (MsgBox) is here; so the small
// vocabularies of its effects are declared here too, and the modules that own the effects give
// them their usual names (platform::FileOp, platform::StartOutcome, DocumentKind, IniEngine).
//
// One rule for every function below: an empty function means the built-in default.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vpm {

class Messenger;

/// The file operations of the platform layer, as the fault hook sees them.
enum class FileOp { Write, Copy, Rename, Delete, CreateFolder, DeleteFolder, SetAttr, Read };
/// Returns a runtime error number to fail the operation with, or 0 to let it run.
using FaultHook = std::function<int(FileOp op, const std::string& winPath)>;

/// How a start of an outside program went: the program still runs after the start-up wait or
/// ended successfully within it; it could not be executed at all; or it ended unsuccessfully.
enum class StartOutcome { Started, NotStarted, Failed };
/// Starts a program detached: gets argv and the native working folder.
using Starter = std::function<StartOutcome(const std::vector<std::string>& argv, const std::string& nativeFolder)>;

/// A document the program shows in its own read-only viewer: an HTML page or plain text.
enum class DocumentKind { Html, PlainText };
using DocumentViewer = std::function<void(const std::string& nativeFile, DocumentKind kind)>;

/// Shows the change log of a run, with the project folder.
using ChangeLogViewer = std::function<void(const std::string& log, const std::string& folder)>;

/// Waits the given number of milliseconds.
using PauseHook = std::function<void(int milliseconds)>;

/// Which engine serves the INI calls: by the size rule (the program), or always one of them
/// (the vpm-ini tool, to compare the two on any file).
enum class IniEngine { Auto, Profile, Store };

/// The program's own folder (a Windows path) and file name without extension (App.Path,
/// App.EXEName).
struct AppLocation {
  std::string folder, exeName;
};

struct Services {
  /// Where every MsgBox goes. Default (null): the text to standard error, answered with the
  /// box's first button.
  Messenger* messenger = nullptr;
  /// The program's fixed pauses. Default: a sleep of the calling thread. A function that returns
  /// at once makes the pauses instant (tests).
  PauseHook pause;
  /// Starts the programs ShellOpen opens. Default: a detached start watched for 1.5 s.
  Starter start;
  /// How long a started task may take to end after it is asked to close before it is killed.
  std::chrono::milliseconds closeGrace{3000};
  /// The program's own viewer for a document no outside program could show. Default: none, so
  /// nothing is shown (headless commands); the window installs its viewer.
  DocumentViewer showDocument;
  /// How the change log is shown at the end of a run. Default: Notepad (LaunchNotepad with the
  /// log, in the project folder). A function that does nothing keeps it closed (headless command).
  ChangeLogViewer showChangeLog;
  /// Asked by every file operation of the platform layer before it changes anything; a non-zero
  /// answer fails the operation with that runtime error (fault injection). Default: none.
  FaultHook fault;
  /// Which engine serves the INI calls. Default: by the size rule.
  IniEngine iniEngine = IniEngine::Auto;
  /// App.Path and App.EXEName. Default: the running executable's folder and name.
  std::optional<AppLocation> appLocation;
};

/// The services in effect: the ones installed last, else the defaults.
Services& CurrentServices();

/// Installs services while it lives and puts the previous ones back when it ends (scopes nest).
/// The default constructor installs a copy of the services in effect, to be changed through ->.
class ScopedServices {
 public:
  ScopedServices();
  explicit ScopedServices(Services services);
  ~ScopedServices();
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

  Services* operator->() { return &services_; }
  Services& operator*() { return services_; }

 private:
  Services services_;
  Services* previous_;
};

}  // namespace vpm
