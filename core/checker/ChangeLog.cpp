// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/ChangeLog.h"

#include <map>

#include "app/Credits.h"
#include "platform/FileSystem.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/RuntimeError.h"
#include "runtime/UnexpectedError.h"

namespace vpm {
namespace {

constexpr const char* kEol = "\r\n";
// Bytes an open section collects before they are written out, as a runtime file buffer would.
constexpr size_t kSectionBufferBytes = 32 * 1024;

struct OpenSection {
  std::string path;
  std::string pending;  // written lines not yet on disk
};

// The log stays open from one section to the next: a run appends to it many times.
platform::AppendStream& LogStream() {
  static platform::AppendStream stream;
  return stream;
}

// The runtime's table of open file numbers, for the log's sections.
std::map<int, OpenSection>& OpenSections() {
  static std::map<int, OpenSection> table;
  return table;
}

// FreeFile: the lowest file number not in use.
int FreeFile() {
  int n = 1;
  for (const auto& [number, section] : OpenSections()) {
    if (number != n) break;
    ++n;
  }
  return n;
}

OpenSection& SectionOrThrow(const AppState& s) {
  auto it = OpenSections().find(s.LogFileNum);
  if (it == OpenSections().end()) throw RuntimeError(kErrBadFileNameOrNumber);
  return it->second;
}

void Flush(OpenSection& section) {
  if (section.pending.empty()) return;
  std::string bytes;
  bytes.swap(section.pending);
  LogStream().Append(section.path, bytes);
}

// Everything of the other open sections reaches the disk first, so sections never interleave.
void FlushAll() {
  for (auto& [number, section] : OpenSections()) Flush(section);
}

std::string Rule(char c) {
  return std::string(kLogRuleWidth, c);
}

// The last "\"-separated element of a path.
std::string LastElement(const std::string& path) {
  size_t p = InStrRev(path, "\\");
  return p == 0 ? path : Mid(path, p + 1);
}

}  // namespace

void CreateLogFile(AppState& s, const std::string& path) {
  if (!s.GenerateLogFile) return;
  try {
    LogStream().Close();
    if (platform::FileExists(path)) platform::SetAttr(path, platform::kAttrArchive);
    try {
      platform::DeleteFile(path);
    } catch (const RuntimeError&) {
      // A log that cannot be deleted is written over below.
    }
    s.LogFileNum = FreeFile();
    std::string header;
    header += Rule('=') + kEol;
    header += std::string("Velloran Project Manager") + kEol;
    header += Rule('-') + kEol;
    header += std::string("Software Version:      ") + "Version 1.1" + kEol;
    header += std::string("Created by:            ") + kCreditLine + kEol;
    header += "Project Log File:      " + LastElement(path) + kEol;
    header += Rule('=') + kEol;
    platform::WriteFileAtomic(path, header);
  } catch (...) {
    RuntimeError e = CurrentError();
    MsgBox("Error creating " + path + " " + e.description() + " (" + Str(e.number()) + ")");
  }
}

void AppendLogFile(AppState& s, const std::string& path, const std::string& title) {
  if (!s.GenerateLogFile) return;
  s.LogFileNum = FreeFile();
  try {
    FlushAll();
    LogStream().Append(path, title + kEol + kEol);
    OpenSections()[s.LogFileNum] = OpenSection{path, {}};
  } catch (...) {
    RuntimeError e = CurrentError();
    MsgBox("Error opening " + path + " in AppendLogFile " + e.description() + " (" + Str(e.number()) + ")");
  }
}

void WriteLogLine(AppState& s, const std::string& text) {
  if (!s.GenerateLogFile && !LogSectionOpen(s)) return;
  OpenSection& section = SectionOrThrow(s);
  section.pending += text;
  section.pending += kEol;
  if (section.pending.size() >= kSectionBufferBytes) Flush(section);
}

void CloseLogFile(AppState& s) {
  if (!s.GenerateLogFile && !LogSectionOpen(s)) return;
  OpenSection& section = SectionOrThrow(s);
  section.pending += kEol;
  section.pending += s.StatusMessage + kEol;
  section.pending += Rule('=') + kEol;
  OpenSection closing = std::move(section);
  OpenSections().erase(s.LogFileNum);
  Flush(closing);
}

bool LogSectionOpen(const AppState& s) {
  return OpenSections().count(s.LogFileNum) != 0;
}

}  // namespace vpm
