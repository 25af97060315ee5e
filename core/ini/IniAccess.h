// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing single values of INI-format files: the profile functions for small files,
// the IniStore for large ones (reads from 65535 bytes, writes from 63999 bytes).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/Services.h"

namespace vpm {

/// Files at least this long are read through the IniStore.
inline constexpr int64_t kIniStoreReadSize = 65535;
/// Files at least this long are written through the IniStore.
inline constexpr int64_t kIniStoreWriteSize = 63999;

/// The longest file the engine takes (its positions are 32-bit): a longer one is not read at all
/// and reads as empty.
inline constexpr int64_t kIniMaxFileSize = 2147483647;

/// Which engine serves the calls: the services' iniEngine, by the size rule (the program) or
/// always one of them (the vpm-ini tool, to compare the two on any file).
IniEngine CurrentIniEngine();
/// Whether a file of this length is read, respectively written, through the IniStore.
bool ReadsThroughStore(int64_t length);
bool WritesThroughStore(int64_t length);

/// The value of a key: "" when the file, section or key is missing, and when the value is
/// literally NotFound. Values are cut to 254 characters (profile functions) or 255 (IniStore).
/// A missing or unreadable file shows "Unexpected error in GetINIString for file: <file>  " LF
/// description " (" number ")" and gives "".
std::string GetINIString(const std::string& section, const std::string& key, const std::string& file);

/// GetINIString(prefix & n, key, file) for n from 1 to `last` ("Model1" ... "Model<count>"): a
/// large file's values are read together when this is made, in one pass over its sections; a
/// small file's, or any that cannot be read that way, are read one by one when asked for, with
/// GetINIString's messages. For a file that does not change while this is used.
class NumberedINIStrings {
 public:
  NumberedINIStrings(std::string prefix, std::string key, int64_t last, std::string file);
  /// The value of prefix & n (any n; those outside [1, last] are read one by one).
  std::string operator()(int64_t n) const;

 private:
  std::string prefix_, key_, file_;
  int64_t last_ = 0;
  bool read_ = false;  // the values below are the file's
  /// The values found, in file order; when the sections stand in order from 1 without a gap
  /// (ordered_), the value of n is the n-th (as in a scene), otherwise it is looked up in sparse_.
  std::vector<std::pair<int64_t, std::string>> found_;
  bool ordered_ = false;
  std::unordered_map<int64_t, std::string> sparse_;
};

/// GetINIString without the cut: the whole value however long (a folder path of the project's
/// files, which the game reads whole). Missing values and errors as GetINIString.
std::string GetINIStringWhole(const std::string& section, const std::string& key, const std::string& file);

/// Writes a key (a missing file is created empty first). An empty value keeps the key with an
/// empty value on the profile path and removes it on the IniStore path. Returns true on success;
/// an error shows "Unexpected error in WriteINIString for file: " ... and returns false.
bool WriteINIString(const std::string& section, const std::string& key, const std::string& value,
                    const std::string& file);

/// Removes a key, or with DeleteINISection a whole section, through the engine the write size
/// rule picks. A missing file is left missing and counts as success. Returns false on failure.
bool DeleteINIKey(const std::string& section, const std::string& key, const std::string& file);
bool DeleteINISection(const std::string& section, const std::string& file);

/// Calls fn with the whole text of file as the engine that reads it (by the read size rule) has
/// it cached, so a caller scanning the file does not read it a second time. Throws RuntimeError
/// as platform::ReadFile does when the file cannot be read.
void WithIniFileText(const std::string& file, const std::function<void(std::string_view)>& fn);

}  // namespace vpm
