// SPDX-License-Identifier: GPL-3.0-or-later
#include "sounds/SoundINIListing.h"

#include "controls/SoundOptions.h"
#include "ini/IniAccess.h"
#include "ini/ProfileFlush.h"
#include "platform/FileSystem.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/UnexpectedError.h"

namespace vpm {

namespace {
constexpr const char* kList = ctl::SoundOptions::lstSoundINI;
}  // namespace

std::vector<std::string> ListingLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

bool ReadSoundINIfile(AppState& s, FormView& d) {
  return ReadSoundINIfile(s, d, s.SoundINIfull);
}

bool ReadSoundINIfile(AppState& s, FormView& d, const std::string& file) {
  try {
    d.SetEnabled(ctl::SoundOptions::btnAddEditObjectSound, s.SLTcount >= 1);
    d.ClearList(kList);
    d.SetCaption(ctl::SoundOptions::lblNumStaticSounds, "");
    if (!platform::FileExists(file)) return true;
    platform::SetAttr(file, platform::kAttrArchive);
    FlushProfileCache(file);
    for (const std::string& line : ListingLines(platform::ReadFile(file))) d.AddItem(kList, line);
    const std::string count = GetINIString("Sounds", "NumStaticSounds", file);
    // A count below 1 means no static sounds: the editors number sections from 1.
    const double n = count.empty() ? 0.0 : Val(count);
    s.StaticSoundCount = n > 0 ? CLng(n) : 0;
    d.SetCaption(ctl::SoundOptions::lblNumStaticSounds, CStr(s.StaticSoundCount));
    d.SetEnabled(ctl::SoundOptions::btnEditStaticSound, s.StaticSoundCount >= 1);
    return true;
  } catch (...) {
    MsgBox(UnexpectedErrorText("ReadSoundINIfile", CurrentError()));
    return false;
  }
}

void RemoveSectionHeader(FormView& d, const std::string& section) {
  const std::string header = "[" + UCase(section) + "]";
  const int count = d.ListCount(kList);
  for (int i = 0; i < count; ++i) {
    if (UCase(d.ListItem(kList, i)).find(header) == std::string::npos) continue;
    d.RemoveItem(kList, i);
    if (i > 0) {
      const std::string above = d.ListItem(kList, i - 1);
      if (above.find('[') == std::string::npos && above.find('=') == std::string::npos) d.RemoveItem(kList, i - 1);
    }
    return;
  }
}

void WriteListingBack(const FormView& d, const std::string& file) {
  std::string text;
  const int count = d.ListCount(kList);
  for (int i = 0; i < count; ++i) text += d.ListItem(kList, i) + "\r\n";
  platform::WriteFileAtomic(file, text);
  FlushProfileCache(file);
}

}  // namespace vpm
