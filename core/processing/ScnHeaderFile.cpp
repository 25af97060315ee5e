// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/ScnHeaderFile.h"

#include <optional>
#include <unordered_set>

#include "checker/ChangeLog.h"
#include "controls/Main.h"
#include "ini/IniSections.h"
#include "ini/IniStore.h"
#include "ini/ProfileFlush.h"
#include "ini/SectionCopy.h"
#include "platform/FileSystem.h"
#include "processing/StepReport.h"
#include "processing/TempFiles.h"
#include "project/ReadOnlyFiles.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/RuntimeError.h"
#include "runtime/UnexpectedError.h"

namespace vpm {
namespace {

constexpr const char* kCannotAppend = "Error in CreateSCNheaderFile.  Cannot append sections to SCNheaderFull";

// Appends every named section the filter accepts, names taken in order up to the first empty
// one; a failed append raises ProcessingError and the pass goes on. Sections of one name are
// appended together at the first one's place, each once: the first one, which readers of the file
// take, stays first, and the others' keys are not lost. The sections are collected and appended in
// one write (the bytes each section's own append would leave).
template <typename Filter>
void AppendSections(AppState& s, const std::vector<std::string>& names, Filter accept) {
  std::unordered_set<std::string> done;
  std::string text;
  for (const std::string& name : names) {
    if (name.empty()) break;
    if (!accept(name) || !done.insert(UCase(Trim(name))).second) continue;
    try {
      if (std::optional<std::string> copied = EverySectionCopyText(name, s.SCNfileFull))
        text += *copied;
      else
        s.ProcessingError = true;
    } catch (const RuntimeError& e) {
      MsgBox("Unexpected error in AppendINISectionToFile " + Str(e.number()) + " - " + e.description());
      s.ProcessingError = true;
    }
  }
  if (text.empty()) return;
  try {
    FlushPendingWritesFor(s.TempSCNheaderFull);
    platform::AppendFile(s.TempSCNheaderFull, text);
    FlushProfileCache(s.TempSCNheaderFull);
  } catch (const RuntimeError& e) {
    MsgBox("Unexpected error in AppendINISectionToFile " + Str(e.number()) + " - " + e.description());
    s.ProcessingError = true;
  }
}

}  // namespace

bool InHeaderFirstPart(const std::string& name) {
  const std::string u = UCase(name);
  for (const char* part : {"MODEL", "STATICMODELS", "STATICSOUND", "SOUNDS", "ANIMATION"})
    if (u.find(part) != std::string::npos) return false;
  return true;
}

bool InHeaderSoundPart(const std::string& name) {
  return UCase(name).find("SOUNDS") != std::string::npos;
}

std::vector<std::string> AnimationBlock(bool startGate, bool thirtySecMan) {
  if (!startGate && !thirtySecMan) return {};
  std::vector<std::string> lines = {"[Animations]",
                                    std::string("NumberOfAnimations=") + (startGate && thirtySecMan ? "2" : "1"),
                                    "NumberOfRandomSets=0"};
  const char* const offset = "Offset=2071.000000,60.700000,2066.000000";
  int n = 0;
  if (startGate) {
    lines.insert(lines.end(),
                 {"[Animation" + CStr(++n) + "]", "MCF=StartGate.mcf", offset, "UseLighting=T", "UseBlendedKeys=T",
                  "NumberOfMotions=1", "MotionToPlay1=DropGate", "NumberInSequence=1", "MotionSequence=1"});
  }
  if (thirtySecMan) {
    lines.insert(lines.end(),
                 {"[Animation" + CStr(++n) + "]", "MCF=30SecMan.mcf", offset, "UseLighting=T", "UseBlendedKeys=T",
                  "Scale=1.000000,1.000000,1.000000", "NumberOfMotions=1", "MotionToPlay1=WalkIn", "NumberInSequence=1",
                  "MotionSequence=1", "AutomaticSequence=F"});
  }
  return lines;
}

void CreateSCNheaderFile(AppState& s, FormView& main) {
  try {
    if (s.GenerateLogFile) CreateLogFile(s, s.ChangeLogFull);
    platform::SetAttr(s.SCNfileFull, kAttrArchiveOnly);
    if (platform::FileExists(s.TempSCNheaderFull)) {
      platform::SetAttr(s.TempSCNheaderFull, kAttrArchiveOnly);
      platform::DeleteFile(s.TempSCNheaderFull);
    }
    platform::WriteFileAtomic(s.TempSCNheaderFull, "");

    // Every name, however many sections the file has: a name list cut to a fixed buffer would
    // silently drop the sections listed after the cut.
    const std::vector<std::string> names = ReadINISectionNames(s.SCNfileFull);
    if (names.empty()) {
      FailStep(s, "Error in CreateSCNheaderFile.  Cannot read Section Names from SCN file.");
    } else {
      AppendSections(s, names, InHeaderFirstPart);
      if (s.ProcessingError) {
        FailStep(s, kCannotAppend);
      } else {
        const std::vector<std::string> block =
            AnimationBlock(main.Value(ctl::Main::chkAddStartGate) == 1, main.Value(ctl::Main::chkAdd30secMan) == 1);
        if (!block.empty()) {
          std::string text;
          for (const std::string& line : block) text += line + "\r\n";
          platform::AppendFile(s.TempSCNheaderFull, text);
          FlushProfileCache(s.TempSCNheaderFull);
        }
        AppendSections(s, names, InHeaderSoundPart);
        if (s.ProcessingError) FailStep(s, kCannotAppend);
      }
    }
  } catch (...) {
    FailStep(s, UnexpectedErrorBlock("CreateSCNheaderFile", CurrentError()));
  }
  try {
    if (s.GenerateLogFile && s.ProcessingError) LogStatusSection(s);
    RestoreAttributes(s.SCNfileFull, main.Value(ctl::Main::chkSCNfileReadOnly));
  } catch (...) {
    // After a failure of the step itself its message is the one that counts.
    if (!s.ProcessingError) FailStep(s, UnexpectedErrorBlock("CreateSCNheaderFile", CurrentError()));
  }
}

}  // namespace vpm
