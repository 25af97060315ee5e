// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/IniDoc.h"

#include <algorithm>
#include <cctype>

namespace vpm::test {
namespace {

bool Same(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace

IniDoc::Section* IniDoc::Find(const std::string& name) {
  for (auto& s : sections_)
    if (Same(s.name, name)) return &s;
  return nullptr;
}

const IniDoc::Section* IniDoc::Find(const std::string& name) const {
  for (const auto& s : sections_)
    if (Same(s.name, name)) return &s;
  return nullptr;
}

IniDoc& IniDoc::Set(const std::string& section, const std::string& key, const std::string& value) {
  Section* s = Find(section);
  if (!s) {
    sections_.push_back({section, {}});
    s = &sections_.back();
  }
  for (auto& kv : s->keys) {
    if (Same(kv.first, key)) {
      kv.second = value;
      return *this;
    }
  }
  s->keys.emplace_back(key, value);
  return *this;
}

IniDoc& IniDoc::Remove(const std::string& section, const std::string& key) {
  if (Section* s = Find(section))
    s->keys.erase(std::remove_if(s->keys.begin(), s->keys.end(), [&](const auto& kv) { return Same(kv.first, key); }),
                  s->keys.end());
  return *this;
}

IniDoc& IniDoc::RemoveSection(const std::string& section) {
  sections_.erase(
      std::remove_if(sections_.begin(), sections_.end(), [&](const Section& s) { return Same(s.name, section); }),
      sections_.end());
  return *this;
}

IniDoc& IniDoc::RemoveSectionsStartingWith(const std::string& prefix) {
  sections_.erase(std::remove_if(sections_.begin(), sections_.end(),
                                 [&](const Section& s) {
                                   return s.name.size() >= prefix.size() &&
                                          Same(s.name.substr(0, prefix.size()), prefix);
                                 }),
                  sections_.end());
  return *this;
}

std::string IniDoc::Get(const std::string& section, const std::string& key) const {
  if (const Section* s = Find(section))
    for (const auto& kv : s->keys)
      if (Same(kv.first, key)) return kv.second;
  return "";
}

std::string IniDoc::Text() const {
  std::string out;
  for (const auto& s : sections_) {
    out += "[" + s.name + "]\r\n";
    for (const auto& [k, v] : s.keys) out += k + "=" + v + "\r\n";
    out += "\r\n";
  }
  return out;
}

std::string LargeScene() {
  std::string text;
  for (int i = 1; text.size() < 70000; ++i)
    text += "[Model" + std::to_string(i) + "]\r\nSLT=Rock.slt\r\nPosition=1.0,2.0,3.0\r\n";
  return text;
}

}  // namespace vpm::test
