// SPDX-License-Identifier: GPL-3.0-or-later
#include "sounds/ObjectSoundEditor.h"

#include <vector>

#include "app/ProjectRunLock.h"
#include "controls/ObjectSoundOptions.h"
#include "ini/FString.h"
#include "ini/IniAccess.h"
#include "ini/ProfileFlush.h"
#include "platform/FileSystem.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/UnexpectedError.h"
#include "sounds/SoundAutoGenerate.h"
#include "sounds/SoundFields.h"
#include "sounds/SoundINIListing.h"
#include "sounds/SoundIniEdit.h"
#include "sounds/SoundIniWrite.h"

namespace vpm {
namespace {

constexpr const char* kModels = ctl::ObjectSoundOptions::comboSelectModel;

// The sound fields as a click on a model leaves them before the model's sound is loaded.
void ClearSoundFields(FormView& e) {
  e.SetText(ctl::ObjectSoundOptions::comboSoundResourceFile, "");
  e.SetText(ctl::ObjectSoundOptions::mskSoundMaxDistance, "0000.0");
  e.SetText(ctl::ObjectSoundOptions::mskSoundMinDistance, "0000.0");
  e.SetText(ctl::ObjectSoundOptions::comboSoundLooping, "T");
  e.SetText(ctl::ObjectSoundOptions::comboSoundForce2D, "F");
}

// A model picked from the list (the list's text is one of its items; emptying the list or its
// text is no pick).
void ModelPicked(const AppState& s, FormView& e) {
  const std::string text = e.Text(kModels);
  bool listed = false;
  for (int i = 0; i < e.ListCount(kModels) && !listed; ++i) listed = text == e.ListItem(kModels, i);
  if (!listed) return;
  const std::string section = Substitute(GetElement(text, ":", 0), "* ", "");
  e.SetCaption(ctl::ObjectSoundOptions::frameModelNumber, section);
  ClearSoundFields(e);
  e.SetEnabled(ctl::ObjectSoundOptions::btnDeleteObjectSound, LoadObjectSound(s, section, e));
}

void SaveClicked(AppState& s, Host& host) {
  FormView& e = host.Form(forms::kObjectSoundOptions);
  if (e.Text(ctl::ObjectSoundOptions::comboSoundResourceFile).empty() || e.Text(kModels).empty()) {
    MsgBox("Form Incomplete!!  Please complete all entries.", MsgButtons::OK, MsgIcon::Exclamation, s.MsgTitle);
    return;
  }
  // A save that failed keeps the editor open with what the user entered.
  if (!SaveObjectSound(s, e)) return;
  host.Hide(forms::kObjectSoundOptions);
  ResetObjectSoundForm(e);
  ReadSoundINIfile(s, host.Form(forms::kSoundOptions));
}

void DeleteClicked(AppState& s, Host& host) {
  if (MsgBox("Are you sure you want to delete this entry?", MsgButtons::OKCancel, MsgIcon::None, s.MsgTitle) !=
      MsgAnswer::OK)
    return;
  host.Hide(forms::kObjectSoundOptions);
  FormView& options = host.Form(forms::kSoundOptions);
  ReadSoundINIfile(s, options);
  DeleteObjectSoundEntry(s, host.Form(forms::kObjectSoundOptions), options);
  ReadSoundINIfile(s, options);
}

}  // namespace

void ResetObjectSoundForm(FormView& e) {
  e.SetCaption(ctl::ObjectSoundOptions::frameModelNumber, "Model Number");
  e.SetText(kModels, "");
  ClearSoundFields(e);
}

void LoadSelectModelList(const AppState& s, FormView& e) {
  try {
    e.ClearList(kModels);
    e.SetText(kModels, "");
    // The SCN file first, then the Sound INI file: reads that alternate between two large files
    // would rebuild the INI engine's section cache at every read.
    std::vector<std::string> items;
    for (int n = 1; n <= s.NumberOfStaticModels; ++n)
      items.push_back("Model" + CStr(n) + ": " + GetINIString("Model" + CStr(n), "SLT", s.SCNfileFull));
    if (platform::FileExists(s.SoundINIfull)) {
      for (int n = 1; n <= s.NumberOfStaticModels; ++n)
        if (!GetINIString("Model" + CStr(n), "SoundResourceFile", s.SoundINIfull).empty())
          items[static_cast<size_t>(n - 1)] = "* " + items[static_cast<size_t>(n - 1)];
    }
    for (const std::string& item : items) e.AddItem(kModels, item);
  } catch (...) {
    MsgBox(UnexpectedErrorText("LoadSelectModelList", CurrentError()));
  }
}

bool LoadObjectSound(const AppState& s, const std::string& section, FormView& e) {
  try {
    const std::string& file = s.SoundINIfull;
    FlushProfileCache(file);
    bool found = false;
    auto take = [&](const char* key, const char* control, bool number) {
      const std::string value = GetINIString(section, key, file);
      if (value.empty()) return;
      e.SetText(control, number ? DisplayNumber(value) : value);
      found = true;
    };
    take("SoundResourceFile", ctl::ObjectSoundOptions::comboSoundResourceFile, false);
    take("SoundMaxDistance", ctl::ObjectSoundOptions::mskSoundMaxDistance, true);
    take("SoundMinDistance", ctl::ObjectSoundOptions::mskSoundMinDistance, true);
    take("SoundLooping", ctl::ObjectSoundOptions::comboSoundLooping, false);
    take("SoundForce2D", ctl::ObjectSoundOptions::comboSoundForce2D, false);
    return found;
  } catch (...) {
    MsgBox(UnexpectedErrorText("LoadObjectSound", CurrentError()));
    return false;
  }
}

bool SaveObjectSound(const AppState& s, FormView& e) {
  const RunLockScope lock(s);
  if (!lock.Held()) return false;
  try {
    const std::string section = e.Caption(ctl::ObjectSoundOptions::frameModelNumber);
    // Every value is worked out before the first write.
    const std::string values[5] = {e.Text(ctl::ObjectSoundOptions::comboSoundResourceFile),
                                   StoredNumber(e.Text(ctl::ObjectSoundOptions::mskSoundMaxDistance)),
                                   StoredNumber(e.Text(ctl::ObjectSoundOptions::mskSoundMinDistance)),
                                   e.Text(ctl::ObjectSoundOptions::comboSoundLooping),
                                   e.Text(ctl::ObjectSoundOptions::comboSoundForce2D)};
    // The keys are written into a copy of the file that then replaces it whole.
    SoundIniEdit edit(s.SoundINIfull);
    const std::string& file = edit.Path();
    PutSoundINIString(section, "SoundResourceFile", values[0], file);
    for (int k = 0; k < 4; ++k) PutSoundINIString(section, kObjectSoundKeys[k], values[k + 1], file);
    edit.Commit();
    return true;
  } catch (...) {
    MsgBox(UnexpectedErrorText("SaveObjectSound", CurrentError()));
    return false;
  }
}

void DeleteObjectSoundEntry(AppState& s, const FormView& e, FormView& options) {
  const RunLockScope lock(s);
  if (!lock.Held()) return;
  try {
    const std::string section = e.Caption(ctl::ObjectSoundOptions::frameModelNumber);
    // Every change, the rewrite of the listing included, goes into a copy of the file that then
    // replaces it whole.
    SoundIniEdit edit(s.SoundINIfull);
    const std::string& file = edit.Path();
    RemoveSoundINIKey(section, "SoundResourceFile", file);
    for (const char* key : kObjectSoundKeys) RemoveSoundINIKey(section, key, file);
    FlushProfileCache(file);
    const bool listed = ReadSoundINIfile(s, options, file);
    RemoveSectionHeader(options, section);
    // A listing that misses part of the file must not replace it (the key deletions still do).
    if (listed) WriteListingBack(options, file);
    edit.Commit();
  } catch (...) {
    MsgBox(UnexpectedErrorText("DeleteObjectSoundEntry", CurrentError()));
  }
}

void OpenObjectSoundEditor(AppState& s, Host& host) {
  FormView& e = host.Form(forms::kObjectSoundOptions);
  ResetObjectSoundForm(e);
  LoadSelectModelList(s, e);
  e.SetEnabled(ctl::ObjectSoundOptions::btnDeleteObjectSound, false);
  host.ShowModal(forms::kObjectSoundOptions);
}

void ObjectSoundEvent(AppState& s, Host& host, const std::string& c) {
  FormView& e = host.Form(forms::kObjectSoundOptions);
  if (c == kModels) {
    ModelPicked(s, e);
  } else if (c == ctl::ObjectSoundOptions::btnSave) {
    SaveClicked(s, host);
  } else if (c == ctl::ObjectSoundOptions::CancelButton) {
    host.Hide(forms::kObjectSoundOptions);
    ResetObjectSoundForm(e);
  } else if (c == ctl::ObjectSoundOptions::btnDeleteObjectSound) {
    DeleteClicked(s, host);
  } else if (c == ctl::ObjectSoundOptions::btnBrowseObjectWav) {
    BrowseSoundWav(s, host, e);
  }
}

void ObjectSoundLostFocus(Host& host, const std::string& c) {
  SoundFieldLostFocus(host.Form(forms::kObjectSoundOptions), c);
}

}  // namespace vpm
