// SPDX-License-Identifier: GPL-3.0-or-later
// The PRJ fuzz case: the viewer and the edit on an arbitrary PRJ file (see ReaderFuzzCases.h).
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "controls/Main.h"
#include "controls/ReadPRJ.h"
#include "platform/WinPath.h"
#include "prj/EditPRJ.h"
#include "prj/PRJFields.h"
#include "prj/ReadPRJ.h"
#include "runtime/Messages.h"
#include "shell/ValueFormView.h"
#include "support/ReaderFuzzCases.h"

namespace vpm::test {
namespace {

// The texts the edit writes when its option is picked; each fits its field.
struct EditOption {
  const char* check;
  std::vector<std::pair<const char*, const char*>> boxes;
  std::vector<PRJField> fields;
};

const EditOption kOptions[] = {
    {ctl::Main::chkAddCubeFile,
     {{ctl::Main::comboCubeFile, "Terra02.cub"}},
     {{prj::kSkyCube.offset, prj::kSkyCubeWritten}}},
    {ctl::Main::chkModifyAmbientColor,
     {{ctl::Main::mskAmbientColor, "77"}},
     {prj::kAmbient, prj::kAmbient2, prj::kAmbient3}},
    {ctl::Main::chkModifySunLocation,
     {{ctl::Main::mskHeading, "123.5"}, {ctl::Main::mskPitch, "-45"}},
     {prj::kSunHeading, prj::kSunPitch}},
    {ctl::Main::chkModifySunColor,
     {{ctl::Main::mskSunColorRGB_Red, "1"},
      {ctl::Main::mskSunColorRGB_Green, "22"},
      {ctl::Main::mskSunColorRGB_Blue, "255"}},
     {prj::kSunRed, prj::kSunGreen, prj::kSunBlue}},
    {ctl::Main::chkModifyFogColor,
     {{ctl::Main::mskColorRGB_Red, "9"}, {ctl::Main::mskColorRGB_Green, "0"}, {ctl::Main::mskColorRGB_Blue, "100"}},
     {prj::kFogRed, prj::kFogGreen, prj::kFogBlue}},
};

std::string ReadNative(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteNative(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string CheckViewer(const AppState& s, const std::string& prj) {
  MessageRecorder messages;
  ScopedMessenger scoped(&messages);
  ValueFormView view{forms::kReadPRJ};
  ReadPRJ(s, view);
  const int lines = view.ListCount(ctl::ReadPRJ::List1);
  size_t longest = 0;
  for (const PRJField& f : {prj::kDispMapPer, prj::kTexture, prj::kSkyCube}) longest = std::max(longest, f.End());
  if (prj.size() >= longest && (lines != 16 || !messages.messages.empty()))
    return "the viewer did not show all sixteen lines of a whole file";
  if (prj.size() < longest && messages.messages.size() != 1)
    return "the viewer did not say once why it stopped on a short file";
  for (int i = 0; i < lines; ++i)
    if (view.ListItem(ctl::ReadPRJ::List1, i).find('\0') != std::string::npos) return "a viewer line holds a NUL byte";
  return "";
}

std::string CheckEdit(AppState& s, const std::string& native, const std::string& prj, uint8_t picks) {
  MessageRecorder messages;
  ScopedMessenger scoped(&messages);
  ValueFormView main{forms::kMain};
  std::vector<PRJField> written;
  std::vector<std::string> texts;
  for (size_t i = 0; i < std::size(kOptions); ++i) {
    if ((picks >> i & 1) == 0) continue;
    const EditOption& o = kOptions[i];
    main.Declare(o.check).value = 1;
    for (size_t k = 0; k < o.fields.size(); ++k) {
      const auto& box = o.boxes[o.boxes.size() == 1 ? 0 : k];
      main.Declare(box.first).text = box.second;
      written.push_back(o.fields[k]);
      texts.push_back(box.second);
    }
  }
  s.ProcessingError = false;
  EditPRJ(s, main);
  const std::string after = ReadNative(native);
  if (after.size() != prj.size()) return "the edit changed the PRJ file's length";
  bool fits = true;
  for (const PRJField& f : written) fits = fits && f.End() <= prj.size();
  if (!fits || written.empty()) {
    if (after != prj) return "the edit changed a PRJ file it refused or had nothing to write to";
    if (!written.empty() && !s.ProcessingError) return "the edit of a short PRJ file was not refused";
    return "";
  }
  if (s.ProcessingError) return "the edit failed on a file long enough for every field";
  std::string expected = prj;
  for (size_t k = 0; k < written.size(); ++k) {
    expected.replace(written[k].offset, written[k].width, written[k].width, '\0');
    expected.replace(written[k].offset, std::string(texts[k]).size(), texts[k]);
  }
  if (after != expected) return "the edit changed bytes outside its fields or wrote a field wrongly";
  return "";
}

}  // namespace

std::string RunPrjFuzzCase(const uint8_t* data, size_t size, const std::string& folder) {
  if (size == 0) return "";
  const uint8_t picks = data[0];
  const std::string prj(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string native = folder + "/Fuzz.prj";
  WriteNative(native, prj);
  const auto win = platform::ToWindows(native);
  if (!win) return "the fuzz folder has no Windows path";
  AppState s;
  s.PRJfileFull = *win;
  s.GenerateLogFile = false;
  if (std::string failure = CheckViewer(s, prj); !failure.empty()) return failure;
  return CheckEdit(s, native, prj, picks);
}

}  // namespace vpm::test
