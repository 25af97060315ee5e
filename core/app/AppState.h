// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program-wide state every part of the program shares: installation paths, the open
// project's paths and facts, settings flags and run state. One instance, owned by Main and passed
// by reference. Booleans of the original are 16-bit (True = -1); here they are plain bool.
#include <cstdint>
#include <memory>
#include <string>

namespace vpm {
namespace platform {
class FolderLock;
}

struct AppState {
  // Installation and titles.
  std::string MsgTitle = "Velloran Project Manager";
  std::string DefaultDir;
  std::string MCM2Path;
  std::string VelloranPath;
  std::string UserModelsPath;
  double PI = 0.0;

  // The open project.
  std::string ProjectName;
  std::string ProjectFolder;
  std::string PRJfileFull, INIfileFull, SCNfileFull, TDFfileFull, TRNfileFull;
  std::string PRJfileName, INIfileName, SCNfileName;
  std::string INIfileStamp, SCNfileStamp;
  int EventType = 0;  ///< 0 unknown, 1 Supercross, 2 National, 3 Quarry (Stunt), 4 Baja, 5 Enduro
  int NumberOfStaticModels = 0;
  int SLTcount = 0;

  // Derived paths.
  std::string ChangeLogFull;
  std::string TempINIfull, TempSCNfull, TempSCNheaderFull, TempSCNmodelsFull, TempTextFull, TempModelSectionsFull;
  std::string ObjectTGAfolder, UserModelsINIfull;
  std::string PALfileName, CMPfileName, TEXfileName;
  std::string PALfileFull, CMPfileFull, TEXfileFull;
  std::string SoundINIfull;
  std::string BackUpBaseName;

  // Flags and run state.
  bool ProcessingError = false;
  bool MainWindowReady = false;
  bool AllowDebugLists = false;
  bool DeleteTempFiles = false;
  bool DeleteTempObjects = false;
  bool ViewChanges = false;
  bool GenerateLogFile = false;
  bool RunFileChecker = false;
  bool ShowDebugLists = false;
  std::string StatusMessage;
  int LogFileNum = 0;
  bool TexturesProcessed = false;
  int MakeCmpRunning = 0;  ///< the makecmp runner's running flag
  /// The project folder's lock, held while a run processes the project (or opens it).
  std::shared_ptr<platform::FolderLock> RunLock;

  // The makecmp runner.
  int32_t MakeCmpTicks = 0;         ///< 0 while waiting for the tool; 1 or more once it has finished
  std::string MakeCmpLogFull;       ///< the tool's log in ObjectTGAfolder
  int64_t MakeCmpTaskID = 0;        ///< the task the tool runs as
  bool MakeCmpWindowFound = false;  ///< the tool's window was found and asked to close
  int MakeCmpTimeLimit = 45000;     ///< ms from the runner window's showing to giving up (tests shorten it)
  int StaticSoundCount = 0;
  // The static sound editor: the section shown in edit mode, and whether it adds a new sound.
  int CurrentStaticSound = 0;
  bool AddingStaticSound = false;
  int BackUpCount = 0;
  int NextBackUp = 0;
};

}  // namespace vpm
