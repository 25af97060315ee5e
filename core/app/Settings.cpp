// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Settings.h"

#include "app/MainWindowReset.h"
#include "app/RegistryAccess.h"
#include "controls/AdvancedSettings.h"
#include "controls/Main.h"
#include "controls/OptionalFiles.h"
#include "platform/FileSystem.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/RuntimeError.h"

namespace vpm {

const std::array<OptionalFileRow, 9> kOptionalFileRows = {{
    {ctl::OptionalFiles::lblDotTGA, ctl::OptionalFiles::comboDotTGA, "#ProjectName#.tga", "Yes"},
    {ctl::OptionalFiles::lblSdotTGA, ctl::OptionalFiles::comboSdotTGA, "#ProjectName#S.tga", "Yes"},
    {ctl::OptionalFiles::lblStarDotTGA, ctl::OptionalFiles::comboStarDotTGA, "#ProjectName#*.tga", "Yes"},
    {ctl::OptionalFiles::lblStarSdotTGA, ctl::OptionalFiles::comboStarSdotTGA, "#ProjectName#*S.tga", "Yes"},
    {ctl::OptionalFiles::lblDotESB, ctl::OptionalFiles::comboDotESB, "#ProjectName#.esb", "Yes"},
    {ctl::OptionalFiles::lblDotSEG, ctl::OptionalFiles::comboDotSEG, "#ProjectName#.seg", "Yes"},
    {ctl::OptionalFiles::lblDotWPT, ctl::OptionalFiles::comboDotWPT, "#ProjectName#.wpt", "Yes"},
    {ctl::OptionalFiles::lblStarDotWPT, ctl::OptionalFiles::comboStarDotWPT, "#ProjectName#*.wpt", "Yes"},
    {ctl::OptionalFiles::lblDotTDF, ctl::OptionalFiles::comboDotTDF, "#ProjectName#.tdf", "No"},
}};

namespace {

std::string SettingsKey(const AppState& s) { return "Software\\" + s.MsgTitle + "\\Settings"; }
std::string OptionalFilesKey(const AppState& s) { return "Software\\" + s.MsgTitle + "\\OptionalFiles"; }

// Absent, "1" and any other text read True; only "0" reads False.
bool ReadDefaultTrue(const AppState& s, const char* name) {
  return GetRegStr(SettingsKey(s), name, Hive::HKCU) != "0";
}

const char* Flag(bool b) { return b ? "1" : "0"; }

void ShowDebugLists(FormView& main, bool show) {
  for (const char* n : {ctl::Main::lstSCNdata1, ctl::Main::lstSCNdata2, ctl::Main::lstSCNdata3})
    main.SetVisible(n, show);
}

}  // namespace

void LoadSettings(AppState& s, FormView& main, FormView& adv) {
  s.DeleteTempFiles = ReadDefaultTrue(s, "DeleteTempFiles");
  adv.SetValue(ctl::AdvancedSettings::chkDeleteTempFiles, s.DeleteTempFiles ? 1 : 0);
  s.DeleteTempObjects = ReadDefaultTrue(s, "DeleteTempObjects");
  adv.SetValue(ctl::AdvancedSettings::chkDeleteTempObjects, s.DeleteTempObjects ? 1 : 0);

  s.ViewChanges = ReadDefaultTrue(s, "ViewChanges");
  main.SetValue(ctl::Main::chkViewChanges, s.ViewChanges ? 1 : 0);

  s.GenerateLogFile = ReadDefaultTrue(s, "GenerateLogFile");
  if (s.GenerateLogFile) {
    adv.SetValue(ctl::AdvancedSettings::chkGenerateLogFile, 1);
    main.SetEnabled(ctl::Main::chkViewChanges, true);
  } else {
    adv.SetValue(ctl::AdvancedSettings::chkGenerateLogFile, 0);
    s.ViewChanges = false;
    main.SetValue(ctl::Main::chkViewChanges, 0);
    main.SetEnabled(ctl::Main::chkViewChanges, false);
  }

  s.RunFileChecker = ReadDefaultTrue(s, "RunFileChecker");
  adv.SetValue(ctl::AdvancedSettings::chkRunFileChecker, s.RunFileChecker ? 1 : 0);

  if (s.AllowDebugLists) {
    s.ShowDebugLists = GetRegStr(SettingsKey(s), "ShowDebugLists", Hive::HKCU) == "1";
    adv.SetValue(ctl::AdvancedSettings::chkShowDebugLists, s.ShowDebugLists ? 1 : 0);
    main.SetHeightTwips(s.ShowDebugLists ? kMainWindowHeightWithDebugLists : kMainWindowHeight);
  }
}

void SaveSettings(const AppState& s) {
  const std::string key = SettingsKey(s);
  SaveRegStr("DeleteTempFiles", Flag(s.DeleteTempFiles), key, Hive::HKCU);
  SaveRegStr("DeleteTempObjects", Flag(s.DeleteTempObjects), key, Hive::HKCU);
  SaveRegStr("ViewChanges", Flag(s.ViewChanges), key, Hive::HKCU);
  SaveRegStr("GenerateLogFile", Flag(s.GenerateLogFile), key, Hive::HKCU);
  SaveRegStr("RunFileChecker", Flag(s.RunFileChecker), key, Hive::HKCU);
  SaveRegStr("ShowDebugLists", Flag(s.ShowDebugLists), key, Hive::HKCU);
}

void LoadOptionalFiles(const AppState& s, FormView& opt) {
  for (const auto& row : kOptionalFileRows) {
    std::string v = GetRegStr(OptionalFilesKey(s), opt.Caption(row.label), Hive::HKCU);
    std::string u = UCase(v);
    opt.SetText(row.combo, (u == "YES" || u == "NO") ? v : row.defaultText);
  }
}

void SaveOptionalFiles(const AppState& s, const FormView& opt) {
  for (const auto& row : kOptionalFileRows)
    SaveRegStr(opt.Caption(row.label), opt.Text(row.combo), OptionalFilesKey(s), Hive::HKCU);
}

void OpenAdvancedSettings(const AppState& s, FormView& adv) {
  adv.SetEnabled(ctl::AdvancedSettings::btnPurgeSLTfilesFolder,
                 platform::FolderExists(s.UserModelsPath + "\\SLTFiles"));
}

bool AdvancedSettingsEvent(AppState& s, FormView& main, FormView& adv, const std::string& c) {
  if (c == ctl::AdvancedSettings::chkDeleteTempFiles) {
    s.DeleteTempFiles = adv.Value(c) == 1;
  } else if (c == ctl::AdvancedSettings::chkDeleteTempObjects) {
    s.DeleteTempObjects = adv.Value(c) == 1;
  } else if (c == ctl::AdvancedSettings::chkRunFileChecker) {
    s.RunFileChecker = adv.Value(c) == 1;
  } else if (c == ctl::AdvancedSettings::chkGenerateLogFile) {
    if (adv.Value(c) == 1) {
      s.GenerateLogFile = true;
      main.SetEnabled(ctl::Main::chkViewChanges, !s.ProjectName.empty());
    } else {
      s.GenerateLogFile = false;
      main.SetValue(ctl::Main::chkViewChanges, 0);
      s.ViewChanges = false;
      main.SetEnabled(ctl::Main::chkViewChanges, false);
    }
  } else if (c == ctl::AdvancedSettings::chkShowDebugLists) {
    if (adv.Value(c) == 1) {
      if (main.HeightTwips() < kMainWindowHeightWithDebugLists) main.SetHeightTwips(kMainWindowHeightWithDebugLists);
      ShowDebugLists(main, true);
      s.ShowDebugLists = true;
    } else {
      ShowDebugLists(main, false);
      s.ShowDebugLists = false;
    }
  } else if (c == ctl::AdvancedSettings::btnPurgeSLTfilesFolder) {
    if (MsgBox("Are you sure you want to purge the Duplicate SLT Files folder?  All duplicate SLTs including the "
               "SLTFiles folder will be deleted.",
               MsgButtons::OKCancel, MsgIcon::Question, s.MsgTitle) != MsgAnswer::OK)
      return false;
    const std::string folder = s.UserModelsPath + "\\SLTFiles";
    if (platform::FolderExists(folder)) {
      try {
        platform::DeleteFolder(folder);
        MsgBox("Duplicate SLT File folder deleted.  You will need to process all projects before opening in Velloran.",
               MsgButtons::OK, MsgIcon::Exclamation, s.MsgTitle);
      } catch (const RuntimeError& e) {
        // A purge that could not finish must not be reported as done.
        MsgBox("The Duplicate SLT File folder could not be deleted completely: " + e.description() + " (" +
                   Str(e.number()) + ")",
               MsgButtons::OK, MsgIcon::Critical, s.MsgTitle);
      }
    } else {
      MsgBox("Duplicate SLT File folder not found.", MsgButtons::OK, MsgIcon::Exclamation, s.MsgTitle);
    }
    adv.SetEnabled(ctl::AdvancedSettings::btnPurgeSLTfilesFolder, false);
  } else if (c == ctl::OptionalFiles::OKButton) {
    SaveSettings(s);
    return true;
  }
  return false;
}

void ViewChangesClicked(AppState& s, const FormView& main) {
  s.ViewChanges = main.Value(ctl::Main::chkViewChanges) == 1;
}

void OptionalFileComboLostFocus(FormView& opt, const std::string& combo) {
  for (const auto& row : kOptionalFileRows) {
    if (combo != row.combo) continue;
    std::string u = UCase(opt.Text(combo));
    if (u != "YES" && u != "NO") opt.SetText(combo, row.defaultText);
  }
}

}  // namespace vpm
