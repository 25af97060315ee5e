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
#include "ini/IniStore.h"
#include "ini/ProfileFlush.h"
#include "platform/FileSystem.h"
#include "platform/FileWatch.h"
#include "platform/FreeMemory.h"
#include "platform/IniWriteBehind.h"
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
// `recorded`: the references RecordNewReferences wrote, per model, where each reads back from the
// file as written; the file is then not read again.
std::vector<ModelInput> ReadModelInputs(const AppState& s, std::optional<std::vector<std::string>> recorded) {
  const int64_t models = s.NumberOfStaticModels;
  std::vector<ModelInput> inputs(static_cast<size_t>(models));
  if (platform::FileExists(s.TempModelSectionsFull)) {
    if (recorded && recorded->size() == inputs.size()) {
      for (size_t i = 0; i < inputs.size(); ++i) inputs[i].slt = std::move((*recorded)[i]);
      recorded.reset();  // its emptied strings would otherwise last through the model sections
    } else {
      const NumberedINIStrings slts("Model", "SLT", models, s.TempModelSectionsFull);
      for (int64_t i = 1; i <= models; ++i) inputs[static_cast<size_t>(i - 1)].slt = slts(i);
    }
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

// Whether a value WriteINIString writes reads back as itself through either engine: at most 254
// bytes, no control byte, "=", ";" or quote, no blank at either end, not the word read as "".
bool ReadsBackAsWritten(std::string_view v) {
  if (v.size() > 254 || (!v.empty() && (v.front() == ' ' || v.back() == ' ')) || EqualsNoCase(v, "NotFound"))
    return false;
  return std::none_of(v.begin(), v.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f || c == '=' || c == ';' || c == '"' || c == '\'';
  });
}

// Phase 5: one section per SLT model in TempModelSectionsFull. The file is built in memory and
// written once: writing it key by key rewrote it for every model. Returns false when a write
// failed. `recorded` gets the reference of each model 1 .. NumberOfStaticModels ("" for none)
// where the file was made anew, no model got two and every value reads back as written: what
// reading the file back gives.
bool RecordNewReferences(const AppState& s, const std::vector<std::string>& references,
                         std::optional<std::vector<std::string>>& recorded) {
  TempIniFile sections(s.TempModelSectionsFull);
  sections.Load();
  bool ok = true;
  bool plain = !sections.Exists();
  std::vector<std::string> slts(plain ? static_cast<size_t>(std::max(0, s.NumberOfStaticModels)) : 0);
  std::vector<bool> seen(slts.size() + 1, false);
  for (const std::string& item : references) {
    const auto n = static_cast<int64_t>(CLng(Val(GetElement(item, "|", 0))));
    std::string value = GetElement(item, "|", 1);
    if (!sections.Write("Model" + CStr(n), "SLT", value)) ok = false;
    if (!plain || n < 1 || n > static_cast<int64_t>(slts.size())) continue;
    if (seen[static_cast<size_t>(n)] || !ReadsBackAsWritten(value)) {
      plain = false;
      continue;
    }
    seen[static_cast<size_t>(n)] = true;
    slts[static_cast<size_t>(n - 1)] = std::move(value);
  }
  try {
    sections.Save();
  } catch (const RuntimeError&) {
    ok = false;
  }
  if (ok && plain) {
    recorded = std::move(slts);
    // Nothing reads the file back now: the text its write kept for the next reader of it would
    // stay in memory through the model sections and the INI step.
    (void)platform::TakeRewrittenIniText(s.TempModelSectionsFull, platform::CheckFile(s.TempModelSectionsFull).version);
  }
  return ok;
}

// The writes one model section receives: its new SLT reference, then its object sound.
void ModelWrites(const ModelInput& in, std::vector<KeyWrite>& writes) {
  writes.clear();
  if (!in.slt.empty()) writes.emplace_back("SLT", in.slt);
  if (!in.sound.empty())
    for (size_t k = 0; k < std::size(kSoundKeys); ++k) writes.emplace_back(kSoundKeys[k], in.sound[k]);
}

// Whether the scratch file's edit of a section stays in memory and on the profile functions'
// reading rules for a copy of this size and these writes (the text never grows past the sizes
// where the IniStore takes over).
bool EditsInMemory(size_t copySize, const std::vector<KeyWrite>& writes) {
  auto size = static_cast<int64_t>(copySize);
  for (const auto& [key, value] : writes) size += static_cast<int64_t>(key.size() + value.size()) + 3;
  return !WritesThroughStore(size) && !ReadsThroughStore(size);
}

// Phase 6: every model section, rewritten in TempTextFull and appended to the models text. A
// section is edited on its lines (AppendEditedSection: what the scratch file gives), straight
// into the models text; a copy outside what that covers, or a missing section, goes through the
// scratch file as the profile functions edit it. The scratch file ends holding the last model's
// section as the writes leave it, and is written once; the models text is written to
// TempSCNmodelsFull once where the working files are kept, and handed to the assembly.
// Returns false when any copy, write or append failed (the loop goes on).
bool BuildModelSections(AppState& s, const std::vector<ModelInput>& inputs) {
  TempIniFile scratch(s.TempTextFull);
  scratch.Load();
  std::string models;
  models.reserve(static_cast<size_t>(std::max<int64_t>(0, platform::FileLen(s.SCNfileFull))) +
                 static_cast<size_t>(s.NumberOfStaticModels) * 64);
  bool ok = true;
  // The copy of the last section edited on its lines, not yet put into the scratch file (its
  // buffers are reused from model to model).
  struct Pending {
    bool set = false;
    std::string section, copy;
    size_t input = 0;
  } pending;
  std::vector<KeyWrite> writes;
  const auto putInScratch = [&](const std::string& sec, std::string copy, const ModelInput& in) {
    scratch.Replace(std::move(copy));
    ModelWrites(in, writes);
    for (const auto& [key, value] : writes)
      if (!scratch.Write(sec, std::string(key), std::string(value))) ok = false;
  };
  const auto settle = [&] {
    if (pending.set) putInScratch(pending.section, pending.copy, inputs[pending.input]);
    pending.set = false;
  };
  std::vector<std::vector<std::string>> storage;
  for (int i = 1; i <= s.NumberOfStaticModels; ++i) {
    const std::string sec = "Model" + CStr(i);
    const auto index = static_cast<size_t>(i - 1);
    const ModelInput& in = inputs[index];
    // The views hold until the next call into the INI engines.
    std::vector<std::vector<std::string_view>> sections;
    try {
      sections = EachSectionLines(sec, s.SCNfileFull, storage);
    } catch (const RuntimeError& e) {
      MsgBox("Unexpected error in CopyINISectionToFile " + Str(e.number()) + " - " + e.description());
    }
    const bool copied = !sections.empty() && !sections.front().empty();
    const auto logSound = [&] {
      if (!in.sound.empty()) LogLine(s, "Object sound added --> " + sec);
    };
    ModelWrites(in, writes);
    bool edited = false;
    if (copied) {
      const size_t copySize = SectionCopySize(sec, sections.front());
      if (EditsInMemory(copySize, writes) && AppendEditedSection(models, sec, sections.front(), writes)) {
        edited = true;
        pending.set = true;
        pending.section = sec;
        pending.input = index;
        pending.copy.clear();
        AppendSectionLinesText(pending.copy, sec, sections.front());
      }
    }
    // Later sections of the same name follow as they are: readers take the first one, which
    // gets the new references, and the others' keys are not lost.
    std::string later;
    for (size_t k = 1; k < sections.size(); ++k)
      if (!sections[k].empty()) AppendSectionLinesText(edited ? models : later, sec, sections[k]);
    if (edited) {
      logSound();
      continue;
    }
    // Through the scratch file: the copy made before the INI engines are called again.
    std::string copy;
    if (copied) AppendSectionLinesText(copy, sec, sections.front());
    sections.clear();
    settle();
    if (copied) {
      putInScratch(sec, std::move(copy), in);
    } else {
      ok = false;
      // The scratch file keeps the previous section: the writes go to it as they stand.
      ModelWrites(in, writes);
      for (const auto& [key, value] : writes)
        if (!scratch.Write(sec, std::string(key), std::string(value))) ok = false;
    }
    logSound();
    if (!scratch.AppendSectionTo(sec, models)) ok = false;
    models += later;
  }
  settle();
  // Where the working files are deleted at the end of the run, the assembly is the only reader of
  // the models file and takes the text from memory: the file stays empty (one scene-sized write
  // less). Where they are kept, the user finds it whole.
  if (!s.DeleteTempFiles) platform::AppendFile(s.TempSCNmodelsFull, models);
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
  // The lists go once their references are recorded (at the end of this expression): the model
  // sections are built without them, and the step's peak memory is lower by their size.
  std::optional<std::vector<std::string>> recorded;
  if (!RecordNewReferences(s, FindSltModels(s, f).references, recorded)) {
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

  // The SLT lists' many small blocks are free now: their pages go back before the scene-sized
  // models text is made, instead of staying resident beside it.
  platform::ReturnFreedMemory();
  if (!BuildModelSections(s, ReadModelInputs(s, std::move(recorded)))) {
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
  // The steps after this one read the INI files and their own working files, never the scene:
  // its text and index in the IniStore (scene-sized) go before the INI step makes its text.
  ClearSectionsCache();
  try {
    CloseLogSection(s);
    RestoreAttributes(s.SCNfileFull, main.Value(ctl::Main::chkSCNfileReadOnly));
  } catch (...) {
    // After a failure of the step itself its message is the one that counts.
    if (!s.ProcessingError) FailStep(s, UnexpectedErrorText("ProcessSCNmodels", CurrentError()));
  }
}

}  // namespace vpm
