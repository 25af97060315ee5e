#include "shell/FormDesign.h"

#include <initializer_list>
#include <string>

#include "app/Credits.h"
#include "app/Settings.h"

namespace vpm {
namespace {

struct Design {
  const char* name;
  const char* caption;  // caption of a label, button, check box or frame; nullptr: none
  bool enabled = true;
  bool visible = true;
};

void DeclareAll(FakeFormView& form, std::initializer_list<Design> designs) {
  for (const Design& d : designs) {
    FakeFormView::Control& c = form.Declare(d.name);
    if (d.caption) c.caption = d.caption;
    c.enabled = d.enabled;
    c.visible = d.visible;
  }
}

void DeclareMainWindow(FakeFormView& f) {
  DeclareAll(f, {
                    {forms::kMain, "Velloran Project Manager"},
                    {"btnTestEditPRJ", "Test", false, false},
                    {"chkUpdatePRJfile", "Update PRJ File"},
                    {"btnViewPRJdata", "View/Check PRJ Data"},
                    {"txtCubeFile", nullptr},
                    {"btnViewHelp", "View &Help"},
                    {"Frame1", ""},
                    {"lblVersion", "Version 1.1"},
                    {"frameAdvancedSettings", "Settings"},
                    {"btnOptionalFiles", "Optional Files"},
                    {"btnAdvanced", "Advanced..."},
                    {"Command2", "Command2", true, false},
                    {"Command1", "Command1", true, false},
                    {"frameProjectFileOptions", "Project File Options"},
                    {"chkPRJfileReadOnly", "PRJ: Read Only"},
                    {"btnRestoreBackUp", "Restore/View BackUp Folders..."},
                    {"btnBackUpProject", "BackUp Project Folder..."},
                    {"chkTDFfileReadOnly", "TDF: Read Only"},
                    {"chkTRNfileReadOnly", "TRN: Read Only"},
                    {"chkINIfileReadOnly", "INI: Read Only"},
                    {"chkSCNfileReadOnly", "SCN: Read Only"},
                    {"lblBackUpTotal", ""},
                    {"lblNumberOfBackUps", "Number of BackUps:"},
                    {"lblFileAttributes", "File Attributes: (View/Modify)"},
                    {"chkProcessTextures", "Process Texures"},
                    {"frameSCNFileOptions", "SCN File Options"},
                    {"chkAdd30secMan", "Add 30sec Man Animation"},
                    {"chkAddStartGate", "Add Start Gate Animation"},
                    {"chkHiDefTrack", "High Definition Track"},
                    {"chkModifySunLocation", "Modify Sun Location"},
                    {"comboCubeFile", nullptr},
                    {"chkModifySunColor", "Modify Sun Color"},
                    {"vscrlSunColorRGB_Blue", nullptr, false},
                    {"vscrlSunColorRGB_Green", nullptr, false},
                    {"vscrlSunColorRGB_Red", nullptr, false},
                    {"chkEnableCrowdSounds", "Enable Crowd Sounds"},
                    {"chkModifyAmbientColor", "Modify Ambient Color"},
                    {"vscrlAmbientColor", nullptr, false},
                    {"btnSoundOptions", "Sound Options..."},
                    {"chkModifyFogColor", "Modify Fog Color"},
                    {"vscrlColorRGB_Red", nullptr, false},
                    {"vscrlColorRGB_Green", nullptr, false},
                    {"vscrlColorRGB_Blue", nullptr, false},
                    {"chkAddCubeFile", "Add/Modify Sky Cube"},
                    {"btnBrowseCubeFile", "Browse"},
                    {"mskPitch", nullptr},
      {"mskHeading", nullptr},
      {"sldColorRGB_Red", nullptr},
      {"sldColorRGB_Green", nullptr},
      {"sldColorRGB_Blue", nullptr},
      {"mskColorRGB_Red", nullptr},
      {"mskColorRGB_Green", nullptr},
      {"mskColorRGB_Blue", nullptr},
      {"mskAmbientColor", nullptr},
      {"sldSunColorRGB_Red", nullptr},
      {"sldSunColorRGB_Green", nullptr},
      {"sldSunColorRGB_Blue", nullptr},
      {"mskSunColorRGB_Red", nullptr},
      {"mskSunColorRGB_Green", nullptr},
      {"mskSunColorRGB_Blue", nullptr},
      {"lblPitch", "Pitch"},
                    {"lblHeading", "Heading"},
                    {"lblShowSunColor", ""},
                    {"lblShowAmbientColor", ""},
                    {"lblShowColor", ""},
                    {"lblSunColor", "Sun Color:"},
                    {"lblAmbientColor", "Ambient Color:"},
                    {"lblFogColor", "Fog Color:"},
                    {"lblSunR", "R:"},
                    {"lblSunG", "G:"},
                    {"lblSunB", "B:"},
                    {"lblR", "R:"},
                    {"lblG", "G:"},
                    {"lblB", "B:"},
                    {"lblSampleSunColor", "Sun Color"},
                    {"lblSampleFogColor", "Fog Color"},
                    {"lblDispCubeFile", "CubeFile:"},
                    {"chkViewChanges", "View changes at completion"},
                    {"btnExit", "E&xit"},
                    {"Frame3", "Quick Launch"},
                    {"btnLaunchVelloran", "&Velloran"},
                    {"btnLaunchMCM2", "&MCM2"},
                    {"btnProcess", "&Process", false},
                    {"lstSCNdata3", nullptr},
                    {"lstSCNdata2", nullptr},
                    {"lstSCNdata1", nullptr},
                    {"fList", nullptr, true, false},
                    {"frameSourceProjectInfo", "Source Project Info"},
                    {"lblTotalFileSets", ""},
                    {"lblNumberOfStaticModels", ""},
                    {"lblSceneName", ""},
                    {"lblSLTcount", ""},
                    {"lblEventType", ""},
                    {"lblDispTotalFileSets", "TotalFileSets:"},
                    {"lblDispNumberOfStaticModels", "NumberOfStaticModels:"},
                    {"lblDispSceneName", "SceneName:"},
                    {"lblNumOfSLTFiles", "Number of SLT files:"},
                    {"lblDispEventType", "EventType:"},
                    {"frameSourceProjectFile", "Source Project File"},
                    {"btnBrowseProjectFile", "&Browse"},
                    {"txtProjectFilePath", nullptr},
                });
  f.Declare("lblCredits").caption = std::string("Velloran Project Manager\n") + kCreditLine;
  // The sun boxes start at "0.0"; the working lists sort their items.
  f.Declare("mskHeading").text = "0.0";
  f.Declare("mskPitch").text = "0.0";
  for (const char* list : {"lstSCNdata1", "lstSCNdata2", "lstSCNdata3"}) f.Declare(list).sorted = true;
  // The sky-cube list is filled in its given order.
  f.Declare("comboCubeFile").sorted = false;
}

void DeclareAdvancedSettings(FakeFormView& f) {
  DeclareAll(f, {
                    {forms::kAdvancedSettings, "Advanced Settings"},
                    {"frameAdvancedSettings", "Velloran Project Manager Advanced Settings"},
                    {"btnPurgeSLTfilesFolder", "Purge Duplicate SLT Files Folder (...\\UserModels\\SLTFiles)"},
                    {"chkDeleteTempFiles", "Delete Temporary Project Files"},
                    {"chkDeleteTempObjects", "Delete Temporary Object TGA Files and Folder"},
                    {"chkGenerateLogFile", "Generate Log File For Project Changes"},
                    {"chkRunFileChecker", "Run File Checker and Duplicator at Process Completion"},
                    {"chkShowDebugLists", "Show Debugging Lists On Main Panel", false, false},
                    {"OKButton", "OK"},
                });
}

void DeclareOptionalFiles(FakeFormView& f) {
  DeclareAll(f, {{forms::kOptionalFiles, "Optional Files"},
                 {"frameOptionalFiles", "File Checker Optional Files"},
                 {"OKButton", "OK"}});
  for (const OptionalFileRow& row : kOptionalFileRows) {
    f.Declare(row.label).caption = row.pattern;
    FakeFormView::Control& combo = f.Declare(row.combo);
    combo.text = row.defaultText;
    combo.items = {"Yes", "No"};
  }
}

// The restore dialog's grid: its width (440 pixels) and its one header row.
void DeclareRestoreBackUp(FakeFormView& f) {
  FakeFormView::Control& grid = f.Declare("MSFlexGrid1");
  grid.widthTwips = 440 * 15;
  grid.cells.assign(1, std::vector<std::string>(2));
}

}  // namespace

void DeclareDesignStates(FakeHost& host) {
  DeclareRestoreBackUp(host.Form(forms::kRestoreBackUp));
  DeclareMainWindow(host.Form(forms::kMain));
  DeclareAdvancedSettings(host.Form(forms::kAdvancedSettings));
  DeclareOptionalFiles(host.Form(forms::kOptionalFiles));
}

}  // namespace vpm
