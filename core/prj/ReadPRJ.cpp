// SPDX-License-Identifier: GPL-3.0-or-later
#include "prj/ReadPRJ.h"

#include "controls/ReadPRJ.h"
#include "platform/FileSystem.h"
#include "prj/PRJFields.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/RuntimeError.h"
#include "runtime/UnexpectedError.h"

namespace vpm {
namespace {

// One line of the viewer: a label and one field, or three colour components joined by ",".
struct ViewerLine {
  const char* label;
  PRJField fields[3];
  int count;  // 1 for a text field, 3 for a colour
};

const ViewerLine kViewerLines[] = {
    {"Project Name   = ", {prj::kProjectName}, 1},
    {"Track Name     = ", {prj::kTrackName}, 1},
    {"Author         = ", {prj::kAuthor}, 1},
    {"Disp Map       = ", {prj::kDispMap}, 1},
    {"Disp Map Per.  = ", {prj::kDispMapPer}, 1},
    {"Strength       = ", {prj::kStrength}, 1},
    {"Smooth Dist.   = ", {prj::kSmoothDist}, 1},
    {"Texture        = ", {prj::kTexture}, 1},
    {"Texture Per.   = ", {prj::kTexturePer}, 1},
    {"Sky Cube       = ", {prj::kSkyCube}, 1},
    {"Numb of Trees  = ", {prj::kNumberOfTrees}, 1},
    {"Amb Brightness = ", {prj::kAmbient}, 1},
    {"Sun Heading    = ", {prj::kSunHeading}, 1},
    {"Sun Pitch      = ", {prj::kSunPitch}, 1},
    {"Sun Color      = ", {prj::kSunRed, prj::kSunGreen, prj::kSunBlue}, 3},
    {"Fog Color      = ", {prj::kFogRed, prj::kFogGreen, prj::kFogBlue}, 3},
};

// A field as a binary read gets it: reading past the end of the file is error 62.
std::string ReadField(const std::string& file, const PRJField& field) {
  if (field.End() > file.size()) throw RuntimeError(kErrInputPastEnd);
  return PRJFieldText(file, field);
}

// A colour component: the leading number of its text, rounded to a whole number (halves to even).
std::string ColourComponent(const std::string& file, const PRJField& field) {
  return CStr(static_cast<int64_t>(CInt(Val(ReadField(file, field)))));
}

}  // namespace

void ReadPRJ(const AppState& s, FormView& readPrj) {
  readPrj.ClearList(ctl::ReadPRJ::List1);
  try {
    const std::string file = platform::ReadFile(s.PRJfileFull);
    for (const ViewerLine& line : kViewerLines) {
      std::string value;
      if (line.count == 1) {
        value = ReadField(file, line.fields[0]);
      } else {
        for (int i = 0; i < line.count; ++i) value += (i ? "," : "") + ColourComponent(file, line.fields[i]);
      }
      readPrj.AddItem(ctl::ReadPRJ::List1, line.label + value);
    }
  } catch (...) {
    MsgBox(UnexpectedErrorBlock("ReadPRJ", CurrentError()));
  }
}

void ViewPRJdata(const AppState& s, Host& host) {
  ReadPRJ(s, host.Form(forms::kReadPRJ));
  host.ShowModal(forms::kReadPRJ);
}

void ReadPRJEvent(Host& host, const std::string& control) {
  if (control == ctl::ReadPRJ::btnClose) host.Hide(forms::kReadPRJ);
}

}  // namespace vpm
