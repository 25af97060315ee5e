// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/IniFuzzCase.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <vector>

#include "ini/IniStore.h"
#include "platform/Profile.h"
#include "platform/ProfileText.h"
#include "platform/WinPath.h"
#include "runtime/Messages.h"

namespace vpm::test {
namespace {

using platform::ProfileText;

// Where old and new differ: old[prefix, old.size() - suffix) became new[prefix, new.size() - suffix).
struct Diff {
  std::string_view removed, added;
};
Diff Compare(const std::string& before, const std::string& after) {
  size_t prefix = 0;
  while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) ++prefix;
  size_t suffix = 0;
  while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
    ++suffix;
  return {std::string_view(before).substr(prefix, before.size() - prefix - suffix),
          std::string_view(after).substr(prefix, after.size() - prefix - suffix)};
}

bool HasLineEnd(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

std::string CheckProfileText(const std::string& text, const std::string& section, const std::string& value) {
  ProfileText parsed(text);
  for (const std::string& name : parsed.SectionNames()) {
    for (const std::string& key : parsed.KeyNames(name))
      if (!parsed.Value(name, key)) return "a listed key cannot be read: [" + name + "] " + key;
    parsed.SectionLines(name);
  }
  parsed.KeyNames("");
  parsed.SectionLines("");

  if (auto after = parsed.SetString(section, "FzKey", value)) {
    if (ProfileText(*after).Value(section, "FzKey") != value) return "a written value does not read back";
    if (HasLineEnd(Compare(text, *after).removed)) return "a write changed more than one line";
  } else if (parsed.Value(section, "FzKey") != value) {
    return "a write that changed nothing did not hold the value";
  }
  if (auto after = parsed.DeleteKey(section, "FzKey"); after && !Compare(text, *after).added.empty())
    return "deleting a key added bytes";
  if (auto after = parsed.DeleteSection(section); after && !Compare(text, *after).added.empty())
    return "deleting a section added bytes";
  return "";
}

// The profile functions may write only the first `size` characters of the buffer.
std::string CheckBuffers(const std::string& file, const std::string& section, uint32_t pick) {
  const uint32_t sizes[] = {0, 1, 2, 3, 5, pick % 64, 4096};
  for (uint32_t size : sizes) {
    std::vector<char> buf(size + 16, '#');
    auto past = [&] { return std::any_of(buf.begin() + size, buf.end(), [](char c) { return c != '#'; }); };
    auto bad = [&](uint32_t ret) { return past() || (size > 0 && ret >= size) || (size == 0 && ret != 0); };
    if (bad(platform::GetPrivateProfileStringA(section.c_str(), "FzKey", "default", buf.data(), size, file.c_str())))
      return "value read outside its buffer, size " + std::to_string(size);
    if (bad(platform::GetPrivateProfileStringA(section.c_str(), nullptr, "default", buf.data(), size, file.c_str())))
      return "key list outside its buffer, size " + std::to_string(size);
    if (bad(platform::GetPrivateProfileStringA(nullptr, nullptr, nullptr, buf.data(), size, file.c_str())))
      return "section list outside its buffer, size " + std::to_string(size);
    if (bad(platform::GetPrivateProfileSectionA(section.c_str(), buf.data(), size, file.c_str())))
      return "section read outside its buffer, size " + std::to_string(size);
    if (bad(platform::GetPrivateProfileSectionNamesA(buf.data(), size, file.c_str())))
      return "names read outside its buffer, size " + std::to_string(size);
  }
  return "";
}

std::string CheckStore(const std::string& file, const std::string& section, const std::string& value, uint32_t pick) {
  std::string buffer;
  GetINIStringEm(section, "FzKey", "NotFound", buffer, 255, file);
  for (int32_t size : {0, 1, 2, 3, static_cast<int32_t>(pick % 64), 8191}) {
    int32_t n = GetINISectionEm(section, buffer, size, file);
    if (n < 0 || (n > 0 && (n > size - 2 + 1 || static_cast<size_t>(n) >= buffer.size())))
      return "IniStore section count out of range, size " + std::to_string(size);
    n = GetINISectionNamesEm(buffer, size, file);
    if (n < 0 || (n > 0 && static_cast<size_t>(n) >= buffer.size()))
      return "IniStore names count out of range, size " + std::to_string(size);
  }
  if (WriteINIStringEm(section, "FzKey", value, file)) {
    if (!FlushIniWrites()) return "the IniStore could not apply a write";
    // The cache left by the rewrite must be the one a read of the new file builds.
    const IniStoreState& s = IniStore();
    if (!s.CachedFile.empty()) {
      const std::vector<SectionEntry> seeded = s.Sections;
      const std::string text = s.FileText;
      ClearSectionsCache();
      BuildSectionsCache(file);
      if (s.FileText != text) return "the IniStore cached a text other than the file";
      if (s.Sections.size() != seeded.size()) return "the IniStore cached other sections after a rewrite";
      for (size_t i = 0; i < seeded.size(); ++i)
        if (s.Sections[i].key != seeded[i].key || s.Sections[i].pos != seeded[i].pos ||
            s.Sections[i].header != seeded[i].header)
          return "the IniStore cached another section position after a rewrite";
    }
    int32_t n = GetINIStringEm(section, "FzKey", "NotFound", buffer, 255, file);
    if (buffer.substr(0, static_cast<size_t>(n)) != value) return "an IniStore write does not read back";
  }
  return "";
}

}  // namespace

std::string RunIniFuzzCase(const uint8_t* data, size_t size, const std::string& folder) {
  if (size == 0) return "";
  MessageRecorder quiet;
  ScopedMessenger scope(&quiet);
  const uint8_t pick = data[0];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string value = "v" + std::to_string(pick);

  // A section of the file itself, or a new one.
  std::vector<std::string> names = ProfileText(text).SectionNames();
  const std::string section = (pick & 1) && !names.empty() ? names[(pick >> 1) % names.size()] : "Fz";
  if (std::string failure = CheckProfileText(text, section, value); !failure.empty()) return failure;

  const std::string native = folder + "/fuzz.ini";
  auto win = platform::ToWindows(native);
  if (!win) return "the fuzz folder has no Windows path";
  auto writeFile = [&] {
    std::ofstream(native, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
  };
  writeFile();
  platform::ClearProfileCache();
  if (std::string failure = CheckBuffers(*win, section, pick); !failure.empty()) return failure;
  if (platform::WritePrivateProfileStringA(section.c_str(), "FzKey", value.c_str(), win->c_str()) == 1) {
    char buf[64];
    platform::GetPrivateProfileStringA(section.c_str(), "FzKey", "", buf, sizeof buf, win->c_str());
    if (value != buf) return "a value written to the file does not read back";
  }

  writeFile();
  ClearSectionsCache();
  const std::string storeSection = (pick & 2) && !names.empty() ? names[(pick >> 2) % names.size()] : "Fz";
  return CheckStore(*win, storeSection, value, pick);
}

}  // namespace vpm::test
