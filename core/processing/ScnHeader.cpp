// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/ScnHeader.h"

#include <stdexcept>

#include "controls/Main.h"
#include "ini/IniAccess.h"
#include "ini/NulBytes.h"
#include "ini/NumberedSections.h"
#include "ini/ProfileFlush.h"
#include "ini/SectionCopy.h"
#include "platform/FileSystem.h"
#include "processing/SectionText.h"
#include "processing/StepReport.h"
#include "processing/SunTarget.h"
#include "processing/TempFiles.h"
#include "processing/TempIniFile.h"
#include "project/ReadOnlyFiles.h"
#include "runtime/Conversions.h"
#include "runtime/UnexpectedError.h"

namespace vpm {
namespace {

// A failure that ends the option writes: its text goes to the closing part.
struct StepFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void Require(bool ok, const char* text) {
  if (!ok) throw StepFailure(text);
}

std::string Rgb(const FormView& f, const char* red, const char* green, const char* blue) {
  return f.Text(red) + "," + f.Text(green) + "," + f.Text(blue);
}

// Steps 3 to 9: the option writes. The header is held in memory meanwhile and reaches the disk
// once, at the flush of step 10, with the bytes the writes one by one would have left.
void WriteOptions(AppState& s, FormView& f, TempIniFile& header) {
  if (f.Value(ctl::Main::chkAdd30secMan) == 1) LogLine(s, "Animation Update ----> 30sec Man Added");
  if (f.Value(ctl::Main::chkAddStartGate) == 1) LogLine(s, "Animation Update ----> Start Gate Added");

  if (f.Value(ctl::Main::chkAddCubeFile) > 0) {
    const std::string cube = f.Text(ctl::Main::comboCubeFile);
    Require(header.Write("Environment", "CubeFile", cube),
            "Error in ProcessSCNheader.  Cannot update CubeFile in TempSCNheaderFull.");
    LogLine(s, "Cube File Update ----> " + cube);
  }
  if (f.Value(ctl::Main::chkModifySunLocation) == 1) {
    const std::string target = SunTargetPosition(f.Text(ctl::Main::mskHeading), f.Text(ctl::Main::mskPitch), s.PI);
    Require(header.Write("Light2", "TargetPosition", target),
            "Error in ProcessSCNheader.  Cannot update Sun Location(Light2) in TempSCNheaderFull.");
    LogLine(s, "Modified Sun Pos. ---> TargetPosition=" + target);
  }
  if (f.Value(ctl::Main::chkModifyFogColor) == 1) {
    const std::string rgb =
        Rgb(f, ctl::Main::mskColorRGB_Red, ctl::Main::mskColorRGB_Green, ctl::Main::mskColorRGB_Blue);
    Require(header.Write("Fog", "ColorRGB", rgb),
            "Error in ProcessSCNheader.  Cannot update Fog Color in TempSCNheaderFull.");
    LogLine(s, "Modified Fog Color --> ColorRGB=" + rgb);
  }
  if (f.Value(ctl::Main::chkModifyAmbientColor) == 1) {
    const std::string v = f.Text(ctl::Main::mskAmbientColor);
    const std::string rgb = v + "," + v + "," + v;
    Require(header.Write("Light1", "ColorRGB", rgb),
            "Error in ProcessSCNheader.  Cannot update Ambient Color(Light1) in TempSCNheaderFull.");
    LogLine(s, "Modified Ambient ----> ColorRGB=" + rgb);
  }
  if (f.Value(ctl::Main::chkModifySunColor) == 1) {
    const std::string rgb =
        Rgb(f, ctl::Main::mskSunColorRGB_Red, ctl::Main::mskSunColorRGB_Green, ctl::Main::mskSunColorRGB_Blue);
    Require(header.Write("Light2", "ColorRGB", rgb),
            "Error in ProcessSCNheader.  Cannot update Sun Color(Light2) in TempSCNheaderFull.");
    LogLine(s, "Modified Sun Color --> ColorRGB=" + rgb);
  }
  const int crowd = f.Value(ctl::Main::chkEnableCrowdSounds);
  if (crowd == 1 || crowd == 0) {
    const std::string value = crowd == 1 ? "T" : "F";
    Require(header.Write("Sounds", "CrowdPresent", value),
            "Error in ProcessSCNheader.  Cannot update CrowdPresent in TempSCNheaderFull.");
    LogLine(s, "Updated/Confirmed ---> CrowdPresent=" + value);
  }
}

// Step 11: NumStaticSounds and the StaticSound sections of the Sound INI file.
void AddStaticSounds(AppState& s, TempIniFile& header) {
  const bool present = platform::FileExists(s.SoundINIfull);
  // A Sound INI file that is there but cannot be read (a folder of that name, no permission) would
  // read as one without sounds and drop the scene's static sounds.
  if (present || platform::FolderExists(s.SoundINIfull)) {
    bool readable = present;
    size_t nulLine = 0;
    try {
      if (readable) nulLine = NulByteLine(platform::ReadFile(s.SoundINIfull));
    } catch (...) {
      readable = false;
    }
    if (!readable) throw StepFailure("Error in ProcessSCNheader.  Cannot read " + s.SoundINIfull + ".");
    // A NUL byte would cut the value it is in on its way into the scene.
    if (nulLine > 0)
      throw StepFailure("Error in ProcessSCNheader.  Cannot read " + s.SoundINIfull + ": line " +
                        CStr(static_cast<int64_t>(nulLine)) + " holds a NUL byte.");
  }
  if (!present) {
    header.Save();
    DeleteINIKey("Sounds", "NumStaticSounds", s.TempSCNheaderFull);
    FlushProfileCache(s.TempSCNheaderFull);
    return;
  }
  // A count that is no number would read as 0 and drop every static sound of the scene.
  const std::string count = GetINIString("Sounds", "NumStaticSounds", s.SoundINIfull);
  if (!count.empty() && !IsCountText(count))
    throw StepFailure("Error in ProcessSCNheader.  Cannot read NumStaticSounds in " + s.SoundINIfull + ".");
  const int32_t n = CLng(Val(count));
  if (n <= 0) return;
  Require(header.Write("Sounds", "NumStaticSounds", CStr(n)),
          "Error in ProcessSCNheader.  Cannot write NumStaticSounds to TempSCNheaderFull.");
  header.Save();
  FlushProfileCache(s.TempSCNheaderFull);
  // The sections are appended to the header in one write, each as its own copy would append it.
  // A missing section fails the step. A count past the last section fails it at once, naming the
  // count and the file, instead of trying (and logging) each of up to 2147483647 sections.
  const int64_t last = LastNumberedSection("StaticSound", 1, n, s.SoundINIfull);
  std::string sounds;
  bool failed = false;
  for (int64_t i = 1; i <= last; ++i) {
    if (!AppendSectionCopy("StaticSound" + CStr(i), s.SoundINIfull, sounds)) failed = true;
    LogLine(s, "Sound update --------> Adding StaticSound" + CStr(i));
  }
  std::string cut;
  if (last < n)
    cut = "Error in ProcessSCNheader.  " +
          CountCutText("NumStaticSounds", count, s.SoundINIfull, last > 0 ? "StaticSound" + CStr(last) : "");
  if (!sounds.empty()) platform::AppendFile(s.TempSCNheaderFull, sounds);
  FlushProfileCache(s.TempSCNheaderFull);
  if (!cut.empty()) throw StepFailure(cut);
  Require(!failed, "Error in ProcessSCNheader.  Cannot append StaticSound sections to TempSCNheaderFull.");
}

}  // namespace

void ProcessSCNheader(AppState& s, FormView& main) {
  TempIniFile header(s.TempSCNheaderFull);
  try {
    OpenLogSection(s, "Looking for SCN file updates...");
    platform::SetAttr(s.SCNfileFull, kAttrArchiveOnly);
    header.Load();
    WriteOptions(s, main, header);
    header.Save();  // step 10: every change above is in the file before the appends below
    FlushProfileCache(s.TempSCNheaderFull);
    AddStaticSounds(s, header);
    if (!AppendEveryINISectionToFile("StaticModels", s.SCNfileFull, s.TempSCNheaderFull)) {
      FailStep(s, "Unexpected error in ProcessSCNheader.  Cannot copy INI section TempSCNheaderFull");
    } else if (s.GenerateLogFile) {
      s.StatusMessage = "Complete.";
    }
  } catch (const StepFailure& failure) {
    FailStep(s, failure.what());
  } catch (...) {
    FailStep(s, UnexpectedErrorBlock("ProcessSCNheader", CurrentError()));
  }
  // What was written before a failure stays in the file, as it would have with every write on disk.
  header.SaveQuietly();
  try {
    CloseLogSection(s);
    RestoreAttributes(s.SCNfileFull, main.Value(ctl::Main::chkSCNfileReadOnly));
  } catch (...) {
    // After a failure of the step itself its message is the one that counts.
    if (!s.ProcessingError) FailStep(s, UnexpectedErrorBlock("ProcessSCNheader", CurrentError()));
  }
}

}  // namespace vpm
