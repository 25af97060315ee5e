// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/ProcessDriver.h"

#include <functional>
#include <string>
#include <vector>

#include "app/Installation.h"
#include "app/ProjectRunLock.h"
#include "app/ShutDown.h"
#include "controls/Main.h"
#include "platform/FileCheckScope.h"
#include "platform/ScratchFiles.h"
#include "processing/Completion.h"
#include "processing/FileReplacement.h"
#include "processing/IniFileProcessing.h"
#include "processing/ScnAssembly.h"
#include "processing/ScnHeader.h"
#include "processing/ScnHeaderFile.h"
#include "processing/ScnModels.h"
#include "processing/TempFiles.h"
#include "processing/TextureStep.h"
#include "project/FileStamp.h"
#include "runtime/Messages.h"
#include "runtime/UnexpectedError.h"

namespace vpm {
namespace {

// The number boxes a ticked option writes into the scene (and the PRJ file), with the names the
// boxes carry on screen.
struct OptionBox {
  const char* option;
  const char* box;
  const char* name;
};
constexpr OptionBox kOptionBoxes[] = {
    {ctl::Main::chkModifySunLocation, ctl::Main::mskHeading, "Heading"},
    {ctl::Main::chkModifySunLocation, ctl::Main::mskPitch, "Pitch"},
    {ctl::Main::chkModifyFogColor, ctl::Main::mskColorRGB_Red, "Fog red"},
    {ctl::Main::chkModifyFogColor, ctl::Main::mskColorRGB_Green, "Fog green"},
    {ctl::Main::chkModifyFogColor, ctl::Main::mskColorRGB_Blue, "Fog blue"},
    {ctl::Main::chkModifyAmbientColor, ctl::Main::mskAmbientColor, "Ambient color"},
    {ctl::Main::chkModifySunColor, ctl::Main::mskSunColorRGB_Red, "Sun red"},
    {ctl::Main::chkModifySunColor, ctl::Main::mskSunColorRGB_Green, "Sun green"},
    {ctl::Main::chkModifySunColor, ctl::Main::mskSunColorRGB_Blue, "Sun blue"},
};

// A plain decimal number: an optional sign, digits with at most one point, at least one digit.
bool PlainNumber(const std::string& text) {
  size_t i = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
  bool digit = false, point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9')
      digit = true;
    else if (text[i] == '.' && !point)
      point = true;
    else
      return false;
  }
  return digit;
}

// An emptied or unreadable box would be written as it stands ("ColorRGB=10,10,"), which the
// editor and the game cannot read: the run is refused before anything is written.
bool OptionBoxesHoldNumbers(const AppState& s, const FormView& main) {
  for (const OptionBox& b : kOptionBoxes) {
    if (main.Value(b.option) != 1 || PlainNumber(main.Text(b.box))) continue;
    MsgBox(std::string("Please enter a number in the ") + b.name + " box.", MsgButtons::OK, MsgIcon::Exclamation,
           s.MsgTitle);
    return false;
  }
  return true;
}

bool MayStart(AppState& s, FormView& main) {
  if (main.Text(ctl::Main::comboCubeFile).empty() && (s.EventType > 1 || main.Value(ctl::Main::chkAddCubeFile) > 0)) {
    MsgBox("Please enter a Cube file", MsgButtons::OK, MsgIcon::Exclamation, s.MsgTitle);
    return false;
  }
  if (!OptionBoxesHoldNumbers(s, main)) return false;
  return !CheckForUpdatedFiles(s);
}

// Whether the INI or SCN file's stamp differs from the one taken at opening; a file that cannot
// be looked at counts as unchanged here (the steps report it).
bool ChangedMeanwhile(const AppState& s) {
  try {
    return ProjectFileStamp(s.INIfileFull) != s.INIfileStamp || ProjectFileStamp(s.SCNfileFull) != s.SCNfileStamp;
  } catch (...) {
    return false;
  }
}

void RunSteps(AppState& s, FormView& main) {
  const std::vector<std::function<void()>> steps = {
      [&] { CreateSCNheaderFile(s, main); },  [&] { ProcessSCNheader(s, main); }, [&] { ProcessSCNmodels(s, main); },
      [&] { ProcessINIfile(s, main); },       [&] { AssembleSCNfile(s); },        [&] { ValidateTempProjectFile(s); },
      [&] { ReplaceSCNandINIfiles(s, main); }};
  for (const auto& step : steps) {
    if (!s.ProcessingError)
      step();
    else if (s.DeleteTempFiles)
      DeleteTempFiles(s);
  }
}

}  // namespace

bool CheckForUpdatedFiles(const AppState& s) {
  try {
    if (ProjectFileStamp(s.INIfileFull) != s.INIfileStamp) {
      MsgBox(
          "Your INI file has been updated since the project was opened.  Please use the Browse button to reload "
          "your project.",
          MsgButtons::OK, MsgIcon::Critical, s.MsgTitle);
      return true;
    }
    if (ProjectFileStamp(s.SCNfileFull) != s.SCNfileStamp) {
      MsgBox(
          "Your SCN file has been updated since the project was opened.  Please use the Browse button to reload "
          "your project.",
          MsgButtons::OK, MsgIcon::Critical, s.MsgTitle);
      return true;
    }
  } catch (...) {
    MsgBox(UnexpectedErrorText("CheckForUpdatedFiles", CurrentError()));
  }
  return false;
}

void ProcessClicked(AppState& s, Host& host) {
  FormView& main = host.Form(forms::kMain);
  main.SetBusy(true);
  s.ProcessingError = false;
  if (!UserModelsClean(s, main)) {
    ShutDown(s, host);
    return;
  }
  // The run reads every value of the project's files: each file is checked once, and again after
  // anything that may have changed it (a file written, a message shown, a program started).
  const platform::FileCheckScope scope;
  // The folder's lock is held from here to the end of the run: through completion, or, when the
  // texture branch goes on under the runner window's timers, until that branch ends the run. The
  // files are looked at again under the lock: another run may have replaced them meanwhile.
  if (MayStart(s, main) && TakeRunLock(s)) {
    bool handedOver = false;
    if (!ChangedMeanwhile(s) || !CheckForUpdatedFiles(s)) {
      DeleteTempFiles(s);
      DeleteTempObjects(s);
      // The working files are made anew by each run and only read by it: a crash costs nothing
      // but the run, so they are not flushed to disk (the SCN and INI made from them are).
      platform::SetScratchFiles({s.TempINIfull, s.TempSCNfull, s.TempSCNheaderFull, s.TempSCNmodelsFull, s.TempTextFull,
                                 s.TempModelSectionsFull});
      RunSteps(s, main);
      if (!s.ProcessingError) {
        handedOver = true;
        if (main.Value(ctl::Main::chkProcessTextures) == 1)
          Command1Clicked(s, host);
        else
          Command2Clicked(s, host);
      }
    }
    if (!handedOver) ReleaseRunLock(s);
  }
  main.SetBusy(false);
}

}  // namespace vpm
