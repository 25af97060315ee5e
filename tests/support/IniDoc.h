// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An INI-format text kept as ordered sections of key lines, for building test files in a few
// lines: keys are replaced in place, new keys go to the end of their section, new sections to
// the end of the text. Written with CR LF line ends and a blank line after each section.
#include <string>
#include <utility>
#include <vector>

namespace vpm::test {

class IniDoc {
 public:
  /// Sets a key (section and key names compare without regard to case).
  IniDoc& Set(const std::string& section, const std::string& key, const std::string& value);
  /// Removes a key; a missing key is no error.
  IniDoc& Remove(const std::string& section, const std::string& key);
  /// Removes a whole section, header included.
  IniDoc& RemoveSection(const std::string& section);
  /// Removes every section whose name starts with the prefix ("Model" removes Model1, Model2 ...).
  IniDoc& RemoveSectionsStartingWith(const std::string& prefix);
  /// The value of a key, "" when missing.
  std::string Get(const std::string& section, const std::string& key) const;
  /// The whole text.
  std::string Text() const;

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
  };
  Section* Find(const std::string& name);
  const Section* Find(const std::string& name) const;
  std::vector<Section> sections_;
};

/// A scene of model sections of at least 70,000 bytes: above the IniStore's write threshold, so writes to it
/// are collected in memory.
std::string LargeScene();

}  // namespace vpm::test
