// SPDX-License-Identifier: GPL-3.0-or-later
#include "prj/EditPRJ.h"

#include <vector>

#include "checker/ChangeLog.h"
#include "controls/Main.h"
#include "platform/FileSystem.h"
#include "prj/PRJFields.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/UnexpectedError.h"

namespace vpm {
namespace {

// One field to write: where, how many bytes are cleared (the most the text may hold), the text,
// and what the field is called in a refusal.
struct FieldWrite {
  size_t offset;
  size_t cleared;
  std::string text;
  const char* what;
};

// A write the file cannot take safely; its text is the step's message.
struct Refusal {
  std::string text;
};

void Add(std::vector<FieldWrite>& writes, const PRJField& field, const std::string& text, const char* what) {
  writes.push_back({field.offset, field.width, text, what});
}

// The fields and log lines the ticked options ask for, in the order they are written.
void Collect(const FormView& m, std::vector<FieldWrite>& w, std::vector<std::string>& log) {
  int cube = m.Value(ctl::Main::chkAddCubeFile);
  if (cube == 1 || cube == 2) {
    std::string t = m.Text(ctl::Main::comboCubeFile);
    w.push_back({prj::kSkyCube.offset, prj::kSkyCubeWritten, t, "Sky Cube"});
    log.push_back("Cube File Update ----> " + t);
  }
  if (m.Value(ctl::Main::chkModifyAmbientColor) == 1) {
    std::string t = m.Text(ctl::Main::mskAmbientColor);
    for (const PRJField& f : {prj::kAmbient, prj::kAmbient2, prj::kAmbient3}) Add(w, f, t, "Amb Brightness");
    log.push_back("Updated Ambient -----> Brightness = " + t);
  }
  if (m.Value(ctl::Main::chkModifySunLocation) == 1) {
    std::string h = m.Text(ctl::Main::mskHeading), p = m.Text(ctl::Main::mskPitch);
    Add(w, prj::kSunHeading, h, "Sun Heading");
    log.push_back("Updated Sun Pos. ----> Heading = " + h);
    Add(w, prj::kSunPitch, p, "Sun Pitch");
    log.push_back("Updated Sun Pos. ----> Pitch   = " + p);
  }
  struct Colour {
    const char* check;
    const char* boxes[3];
    PRJField fields[3];
    const char* logPrefix;
    const char* what;
  };
  const Colour colours[] = {
      {ctl::Main::chkModifySunColor,
       {ctl::Main::mskSunColorRGB_Red, ctl::Main::mskSunColorRGB_Green, ctl::Main::mskSunColorRGB_Blue},
       {prj::kSunRed, prj::kSunGreen, prj::kSunBlue},
       "Modified Sun Color --> ",
       "Sun Color"},
      {ctl::Main::chkModifyFogColor,
       {ctl::Main::mskColorRGB_Red, ctl::Main::mskColorRGB_Green, ctl::Main::mskColorRGB_Blue},
       {prj::kFogRed, prj::kFogGreen, prj::kFogBlue},
       "Modified Fog Color --> ",
       "Fog Color"},
  };
  const char* const channel[3] = {"Red   = ", "Green = ", "Blue  = "};
  for (const Colour& c : colours) {
    if (m.Value(c.check) != 1) continue;
    for (int i = 0; i < 3; ++i) {
      std::string t = m.Text(c.boxes[i]);
      Add(w, c.fields[i], t, c.what);
      log.push_back(std::string(c.logPrefix) + channel[i] + t);
    }
  }
}

// The file with every write applied; refuses a text wider than its field or a file too short.
std::string Apply(const AppState& s, std::string file, const std::vector<FieldWrite>& writes) {
  for (const FieldWrite& w : writes) {
    if (w.text.size() > w.cleared)
      throw Refusal{"Error in EditPRJ.  The " + std::string(w.what) + " text \"" + w.text + "\" is longer than its " +
                    CStr(static_cast<int64_t>(w.cleared)) +
                    " characters in the PRJ file.  The PRJ file was not changed."};
    if (w.offset + w.cleared > file.size())
      throw Refusal{"Error in EditPRJ.  " + s.PRJfileFull + " is too short to hold the " + std::string(w.what) +
                    " field.  The PRJ file was not changed."};
  }
  for (const FieldWrite& w : writes) {
    file.replace(w.offset, w.cleared, w.cleared, '\0');
    file.replace(w.offset, w.text.size(), w.text);
  }
  return file;
}

}  // namespace

void EditPRJ(AppState& s, const FormView& main) {
  const bool readOnly = main.Value(ctl::Main::chkPRJfileReadOnly) == 1;
  bool sectionOpened = false;
  bool failed = false;
  auto fail = [&](const std::string& text, MsgIcon icon, std::optional<std::string> title) {
    failed = true;
    s.ProcessingError = true;
    s.StatusMessage = text;
    MsgBox(text, MsgButtons::OK, icon, std::move(title));
  };

  try {
    if (readOnly) platform::SetAttr(s.PRJfileFull, platform::kAttrArchive);
    const std::string old = platform::ReadFile(s.PRJfileFull);
    if (s.GenerateLogFile) {
      AppendLogFile(s, s.ChangeLogFull, "Processing PRJ file updates...");
      sectionOpened = LogSectionOpen(s);
    }
    std::vector<FieldWrite> writes;
    std::vector<std::string> logLines;
    Collect(main, writes, logLines);
    if (!writes.empty()) platform::WriteFileAtomic(s.PRJfileFull, Apply(s, old, writes));
    if (s.GenerateLogFile)
      for (const std::string& line : logLines) WriteLogLine(s, line);
    if (s.GenerateLogFile) s.StatusMessage = "Complete.";
  } catch (const Refusal& r) {
    fail(r.text, MsgIcon::Critical, s.MsgTitle);
  } catch (...) {
    fail(UnexpectedErrorBlock("EditPRJ", CurrentError()), MsgIcon::None, std::nullopt);
  }

  try {
    if (readOnly) platform::SetAttr(s.PRJfileFull, platform::kAttrReadOnly | platform::kAttrArchive);
    if (sectionOpened) CloseLogFile(s);
  } catch (...) {
    RuntimeError e = CurrentError();
    if (!failed) fail(UnexpectedErrorBlock("EditPRJ", e), MsgIcon::None, std::nullopt);
    if (sectionOpened && LogSectionOpen(s)) {
      try {
        CloseLogFile(s);
      } catch (...) {
        // The section is closed even when its last lines cannot be written.
      }
    }
  }
}

}  // namespace vpm
