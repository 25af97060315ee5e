// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/ScnModels.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "checker/ChangeLog.h"
#include "controls/Main.h"
#include "ini/FString.h"
#include "ini/IniAccess.h"
#include "ini/ProfileFlush.h"
#include "platform/FileSystem.h"
#include "processing/ScnAssembly.h"
#include "processing/ScnDataLists.h"
#include "processing/SectionText.h"
#include "processing/StepReport.h"
#include "processing/TempFiles.h"
#include "processing/TempIniFile.h"
#include "project/ReadOnlyFiles.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/RuntimeError.h"
#include "runtime/UnexpectedError.h"

namespace vpm {
namespace {

constexpr const char* kSoundKeys[] = {"SoundResourceFile", "SoundMaxDistance", "SoundMinDistance", "SoundLooping",
                                      "SoundForce2D"};

// The body lines that end a phase of the log: an empty line, the status, a rule.
void LogPhaseEnd(AppState& s) {
  LogLine(s, "");
  LogLine(s, s.StatusMessage);
  LogLine(s, std::string(kLogRuleWidth, '='));
}

// What one model section receives from the other files: its new SLT reference and its object
// sound (the five values, empty when the model has none).
struct ModelInput {
  std::string slt;
  std::vector<std::string> sound;
};

// Reads every model's inputs, one file after the other, so each file is read through the INI
// engine's cache once instead of alternating with the SCN file for every model. Neither file
// changes while the model sections are built, so the values are those read model by model.
std::vector<ModelInput> ReadModelInputs(const AppState& s) {
  const int64_t models = s.NumberOfStaticModels;
  std::vector<ModelInput> inputs(static_cast<size_t>(models));
  if (platform::FileExists(s.TempModelSectionsFull)) {
    const NumberedINIStrings slts("Model", "SLT", models, s.TempModelSectionsFull);
    for (int64_t i = 1; i <= models; ++i) inputs[static_cast<size_t>(i - 1)].slt = slts(i);
  }
  if (platform::FileExists(s.SoundINIfull)) {
    std::vector<NumberedINIStrings> keys;
    for (const char* key : kSoundKeys) keys.emplace_back("Model", key, models, s.SoundINIfull);
    for (int64_t i = 1; i <= models; ++i) {
      std::string resource = keys[0](i);
      if (resource.empty()) continue;
      std::vector<std::string>& sound = inputs[static_cast<size_t>(i - 1)].sound;
      sound.push_back(std::move(resource));
      for (size_t k = 1; k < keys.size(); ++k) sound.push_back(keys[k](i));
    }
  }
  return inputs;
}

// Phases 1 to 4: the SLT models, their numbering and new references, into the three lists.
// The lists the window keeps and nothing reads afterwards go to it as they are; only the
// references are returned (for phase 5), the other lists' memory is given back before the model
// sections are built.
ScnDataLists FindSltModels(AppState& s, FormView& f) {
  std::vector<std::pair<int, std::string>> models;
  models.reserve(static_cast<size_t>(std::max(0, s.NumberOfStaticModels)));
  const NumberedINIStrings slts("Model", "SLT", s.NumberOfStaticModels, s.SCNfileFull);
  for (int i = 1; i <= s.NumberOfStaticModels; ++i) {
    const std::string slt = slts(i);
    if (EqualsNoCase(GetFileExt(slt), "SLT")) models.emplace_back(i, SltStem(slt));
  }
  ScnDataLists lists = BuildScnDataLists(models);
  if (s.GenerateLogFile) {
    f.SetList(ctl::Main::lstSCNdata1, lists.found);
    std::string line;
    for (const std::string& item : lists.found) {
      // An item past GetElement's 16-bit limits takes it, which reports the item.
      if (item.size() > 32767) {
        LogLine(s, "Found Model#" + GetElement(item, "|", 1) + " -----> " + GetElement(item, "|", 0));
        continue;
      }
      const std::string_view text(item);
      const size_t bar = text.find('|');
      const std::string_view stem = text.substr(0, bar);
      std::string_view number;
      if (bar != std::string_view::npos) number = text.substr(bar + 1, text.find('|', bar + 1) - bar - 1);
      line.assign("Found Model#").append(number).append(" -----> ").append(stem);
      LogLine(s, line);
    }
    s.StatusMessage = "Search Complete.  " + CStr(static_cast<int64_t>(lists.found.size())) + " SLT file(s) found.";
    LogPhaseEnd(s);
  } else {
    f.SetList(ctl::Main::lstSCNdata1, std::move(lists.found));
  }
  // lstSCNdata2 held the numbered items until the new names replaced them, with nothing in
  // between that could show or read them: it gets the new names alone.
  f.SetList(ctl::Main::lstSCNdata3, lists.references);
  if (s.GenerateLogFile) {
    f.SetList(ctl::Main::lstSCNdata2, lists.newNames);
    LogLine(s, "Numbering duplicate SLT files and renaming...");
    LogLine(s, "");
    std::string line;
    for (const std::string& name : lists.newNames) LogLine(s, line.assign("New SLT name --------> ").append(name));
    s.StatusMessage =
        "Complete.  " + CStr(static_cast<int64_t>(lists.newNames.size())) + " SLT file name(s) processed.";
    LogPhaseEnd(s);
  } else {
    f.SetList(ctl::Main::lstSCNdata2, std::move(lists.newNames));
  }
  ScnDataLists returned;
  returned.references = std::move(lists.references);
  return returned;
}

// Phase 5: one section per SLT model in TempModelSectionsFull. The file is built in memory and
// written once: writing it key by key rewrote it for every model. Returns false when a write failed.
bool RecordNewReferences(const AppState& s, const std::vector<std::string>& references) {
  TempIniFile sections(s.TempModelSectionsFull);
  sections.Load();
  bool ok = true;
  for (const std::string& item : references) {
    const std::string number = CStr(static_cast<int64_t>(CLng(Val(GetElement(item, "|", 0)))));
    if (!sections.Write("Model" + number, "SLT", GetElement(item, "|", 1))) ok = false;
  }
  try {
    sections.Save();
  } catch (const RuntimeError&) {
    ok = false;
  }
  return ok;
}

// The writes one model section receives: its new SLT reference, then its object sound.
std::vector<KeyWrite> ModelWrites(const ModelInput& in) {
  std::vector<KeyWrite> writes;
  if (!in.slt.empty()) writes.emplace_back("SLT", in.slt);
  if (!in.sound.empty())
    for (size_t k = 0; k < std::size(kSoundKeys); ++k) writes.emplace_back(kSoundKeys[k], in.sound[k]);
  return writes;
}

// Whether the scratch file's edit of a section stays in memory and on the profile functions'
// reading rules for this copy and these writes (the text never grows past the sizes where the
// IniStore takes over).
bool EditsInMemory(const std::string& copy, const std::vector<KeyWrite>& writes) {
  auto size = static_cast<int64_t>(copy.size());
  for (const auto& [key, value] : writes) size += static_cast<int64_t>(key.size() + value.size()) + 3;
  return !WritesThroughStore(size) && !ReadsThroughStore(size);
}

// Phase 6: every model section, rewritten in TempTextFull and appended to TempSCNmodelsFull. A
// section is edited on its copied lines (EditedSectionCopy: what the scratch file gives); a copy
// outside what that covers, or a missing section, goes through the scratch file as the profile
// functions edit it. The scratch file ends holding the last model's section as the writes leave
// it, and is written once; the models text is written once and handed to the assembly. Returns
// false when any copy, write or append failed (the loop goes on).
bool BuildModelSections(AppState& s, const std::vector<ModelInput>& inputs) {
  TempIniFile scratch(s.TempTextFull);
  scratch.Load();
  std::string models;
  models.reserve(static_cast<size_t>(std::max<int64_t>(0, platform::FileLen(s.SCNfileFull))) +
                 static_cast<size_t>(s.NumberOfStaticModels) * 64);
  bool ok = true;
  // The last section edited on its lines, not yet put into the scratch file.
  struct Pending {
    std::string section, copy;
    size_t input = 0;
  };
  std::optional<Pending> pending;
  const auto putInScratch = [&](const std::string& sec, std::string copy, const ModelInput& in) {
    scratch.Replace(std::move(copy));
    for (const auto& [key, value] : ModelWrites(in))
      if (!scratch.Write(sec, std::string(key), std::string(value))) ok = false;
  };
  const auto settle = [&] {
    if (pending) putInScratch(pending->section, std::move(pending->copy), inputs[pending->input]);
    pending.reset();
  };
  for (int i = 1; i <= s.NumberOfStaticModels; ++i) {
    const std::string sec = "Model" + CStr(i);
    const auto index = static_cast<size_t>(i - 1);
    const ModelInput& in = inputs[index];
    std::vector<std::optional<std::string>> copies;
    bool copied = false;
    try {
      copies = EachSectionCopyText(sec, s.SCNfileFull);
      copied = !copies.empty() && copies.front();
    } catch (const RuntimeError& e) {
      MsgBox("Unexpected error in CopyINISectionToFile " + Str(e.number()) + " - " + e.description());
    }
    std::optional<std::string> edited;
    if (copied) {
      const std::vector<KeyWrite> writes = ModelWrites(in);
      if (EditsInMemory(*copies.front(), writes)) edited = EditedSectionCopy(*copies.front(), sec, writes);
    }
    const auto logSound = [&] {
      if (!in.sound.empty()) LogLine(s, "Object sound added --> " + sec);
    };
    if (edited) {
      models += *edited;
      pending = Pending{sec, std::move(*copies.front()), index};
      logSound();
    } else {
      settle();
      if (copied) {
        putInScratch(sec, std::move(*copies.front()), in);
      } else {
        ok = false;
        // The scratch file keeps the previous section: the writes go to it as they stand.
        for (const auto& [key, value] : ModelWrites(in))
          if (!scratch.Write(sec, std::string(key), std::string(value))) ok = false;
      }
      logSound();
      if (!scratch.AppendSectionTo(sec, models)) ok = false;
    }
    // Later sections of the same name follow as they are: readers take the first one, which
    // gets the new references, and the others' keys are not lost.
    for (size_t k = 1; k < copies.size(); ++k)
      if (copies[k]) models += *copies[k];
  }
  settle();
  platform::AppendFile(s.TempSCNmodelsFull, models);
  KeepModelsText(s.TempSCNmodelsFull, std::move(models));
  scratch.Save();
  return ok;
}

void FindAndRename(AppState& s, FormView& f) {
  if (s.NumberOfStaticModels <= 0) {
    if (s.GenerateLogFile) {
      s.StatusMessage = "Search Complete.  No SLT files found.";
      LogPhaseEnd(s);
    }
    return;
  }
  const ScnDataLists lists = FindSltModels(s, f);
  if (!RecordNewReferences(s, lists.references)) {
    FailStep(s, "Unexpected error in ProcessSCNmodels.  Cannot write to TempModelSectionsFull");
    return;
  }
  const bool haveReferences = platform::FileExists(s.TempModelSectionsFull);
  if (s.GenerateLogFile && haveReferences) {
    LogLine(s, "Searching for object sound to process...");
    LogLine(s, "");
  }
  FlushProfileCache(s.TempModelSectionsFull);
  if (platform::FileExists(s.TempSCNmodelsFull)) {
    platform::SetAttr(s.TempSCNmodelsFull, kAttrArchiveOnly);
    platform::DeleteFile(s.TempSCNmodelsFull);
  }
  platform::WriteFileAtomic(s.TempSCNmodelsFull, "");

  if (!BuildModelSections(s, ReadModelInputs(s))) {
    FailStep(s, "Unexpected error in ProcessSCNmodels.  Cannot update TempSCNmodelsFull");
  } else if (s.GenerateLogFile && haveReferences) {
    s.StatusMessage = "Complete.";
  }
}

}  // namespace

void ProcessSCNmodels(AppState& s, FormView& main) {
  try {
    OpenLogSection(s, "Searching for SLT files...");
    platform::SetAttr(s.SCNfileFull, kAttrArchiveOnly);
    main.ClearList(ctl::Main::lstSCNdata1);
    FindAndRename(s, main);
  } catch (...) {
    FailStep(s, UnexpectedErrorText("ProcessSCNmodels", CurrentError()));
  }
  try {
    CloseLogSection(s);
    RestoreAttributes(s.SCNfileFull, main.Value(ctl::Main::chkSCNfileReadOnly));
  } catch (...) {
    // After a failure of the step itself its message is the one that counts.
    if (!s.ProcessingError) FailStep(s, UnexpectedErrorText("ProcessSCNmodels", CurrentError()));
  }
}

}  // namespace vpm
