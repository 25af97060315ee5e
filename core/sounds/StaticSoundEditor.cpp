// SPDX-License-Identifier: GPL-3.0-or-later
#include "sounds/StaticSoundEditor.h"

#include "app/ProjectRunLock.h"
#include "controls/StaticSoundOptions.h"
#include "ini/FString.h"
#include "ini/IniAccess.h"
#include "ini/ProfileFlush.h"
#include "maps/CoordinateMaps.h"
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

const char* const kPositionBoxes[3] = {ctl::StaticSoundOptions::mskPositionX, ctl::StaticSoundOptions::mskPositionY,
                                       ctl::StaticSoundOptions::mskPositionZ};

std::string SectionName(int i) {
  return "StaticSound" + CStr(i);
}

// Back and Forward enabled by where the shown sound stands among the sounds. The button that
// becomes enabled is enabled first, so that the window can hand it the focus of the other when
// that one is disabled (and the focus never falls on to the next button, Delete).
void SetNavigation(const AppState& s, FormView& e) {
  const bool back = s.StaticSoundCount >= 2 && s.CurrentStaticSound > 1;
  const bool forward = s.StaticSoundCount >= 2 && s.CurrentStaticSound < s.StaticSoundCount;
  for (const bool enabling : {true, false}) {
    if (back == enabling) e.SetEnabled(ctl::StaticSoundOptions::btnBack, back);
    if (forward == enabling) e.SetEnabled(ctl::StaticSoundOptions::btnForward, forward);
  }
}

void Step(AppState& s, FormView& e, int by) {
  const int next = s.CurrentStaticSound + by;
  if (next >= 1 && next <= s.StaticSoundCount) {
    s.CurrentStaticSound = next;
    ResetStaticSoundForm(e);
    LoadStaticSound(s, s.CurrentStaticSound, e);
  }
  SetNavigation(s, e);
}

void SaveClicked(AppState& s, Host& host) {
  FormView& e = host.Form(forms::kStaticSoundOptions);
  if (e.Text(ctl::StaticSoundOptions::comboSoundResourceFile).empty()) {
    MsgBox("Form Incomplete!!  Please select a valid Sound Resource File.", MsgButtons::OK, MsgIcon::Exclamation,
           s.MsgTitle);
    return;
  }
  // A save that failed keeps the editor open with what the user entered.
  if (!SaveStaticSound(s, e)) return;
  host.Hide(forms::kStaticSoundOptions);
  ResetStaticSoundForm(e);
  ReadSoundINIfile(s, host.Form(forms::kSoundOptions));
}

void DeleteClicked(AppState& s, Host& host) {
  if (MsgBox("Are you sure you want to delete this entry?", MsgButtons::OKCancel, MsgIcon::None, s.MsgTitle) !=
      MsgAnswer::OK)
    return;
  host.Hide(forms::kStaticSoundOptions);
  FormView& options = host.Form(forms::kSoundOptions);
  ReadSoundINIfile(s, options);
  DeleteStaticSoundEntry(s, options);
  ReadSoundINIfile(s, options);
}

}  // namespace

void ResetStaticSoundForm(FormView& e) {
  e.SetCaption(ctl::StaticSoundOptions::frameStaticSound, "");
  for (const char* box : kPositionBoxes) e.SetText(box, "0000.0");
  e.SetText(ctl::StaticSoundOptions::mskSoundMaxDistance, "0000.0");
  e.SetText(ctl::StaticSoundOptions::mskSoundMinDistance, "0000.0");
  e.SetText(ctl::StaticSoundOptions::comboSoundResourceFile, "");
  e.SetText(ctl::StaticSoundOptions::comboSoundLooping, "T");
  e.SetText(ctl::StaticSoundOptions::comboSoundForce2D, "F");
}

void LoadStaticSound(const AppState& s, int i, FormView& e) {
  try {
    const std::string section = SectionName(i);
    const std::string& file = s.SoundINIfull;
    e.SetCaption(ctl::StaticSoundOptions::frameStaticSound, section);
    e.SetCaption(ctl::StaticSoundOptions::lblSoundType, GetINIString(section, "SoundType", file));
    const std::string position = GetINIString(section, "Position", file);
    for (int k = 0; k < 3; ++k) e.SetText(kPositionBoxes[k], DisplayNumber(GetElement(position, ",", k)));
    e.SetText(ctl::StaticSoundOptions::comboSoundResourceFile, GetINIString(section, "SoundResourceFile", file));
    e.SetText(ctl::StaticSoundOptions::mskSoundMaxDistance,
              DisplayNumber(GetINIString(section, "SoundMaxDistance", file)));
    e.SetText(ctl::StaticSoundOptions::mskSoundMinDistance,
              DisplayNumber(GetINIString(section, "SoundMinDistance", file)));
    e.SetText(ctl::StaticSoundOptions::comboSoundLooping, GetINIString(section, "SoundLooping", file));
    e.SetText(ctl::StaticSoundOptions::comboSoundForce2D, GetINIString(section, "SoundForce2D", file));
  } catch (...) {
    MsgBox(UnexpectedErrorText("LoadStaticSound", CurrentError()));
  }
}

bool SaveStaticSound(AppState& s, FormView& e) {
  const int countBefore = s.StaticSoundCount;
  const RunLockScope lock(s);
  if (!lock.Held()) return false;
  try {
    // Every value is worked out before the first write, so a number that cannot be read
    // leaves the file as it was.
    const std::string section = e.Caption(ctl::StaticSoundOptions::frameStaticSound);
    const std::string values[7] = {e.Caption(ctl::StaticSoundOptions::lblSoundType),
                                   StoredNumber(e.Text(ctl::StaticSoundOptions::mskPositionX)) + "," +
                                       StoredNumber(e.Text(ctl::StaticSoundOptions::mskPositionY)) + "," +
                                       StoredNumber(e.Text(ctl::StaticSoundOptions::mskPositionZ)),
                                   e.Text(ctl::StaticSoundOptions::comboSoundResourceFile),
                                   StoredNumber(e.Text(ctl::StaticSoundOptions::mskSoundMaxDistance)),
                                   StoredNumber(e.Text(ctl::StaticSoundOptions::mskSoundMinDistance)),
                                   e.Text(ctl::StaticSoundOptions::comboSoundLooping),
                                   e.Text(ctl::StaticSoundOptions::comboSoundForce2D)};
    // The keys are written into a copy of the file that then replaces it whole.
    SoundIniEdit edit(s.SoundINIfull);
    const std::string& file = edit.Path();
    if (s.AddingStaticSound) {
      s.StaticSoundCount = s.StaticSoundCount + 1;
      PutSoundINIString("Sounds", "NumStaticSounds", CStr(s.StaticSoundCount), file);
    }
    for (int k = 0; k < 7; ++k) PutSoundINIString(section, kStaticSoundKeys[k], values[k], file);
    edit.Commit();
    return true;
  } catch (...) {
    MsgBox(UnexpectedErrorText("SaveStaticSound", CurrentError()));
    s.StaticSoundCount = countBefore;
    return false;
  }
}

void DeleteStaticSoundEntry(AppState& s, FormView& options) {
  const RunLockScope lock(s);
  if (!lock.Held()) return;
  try {
    // Every change, the rewrite of the listing included, goes into a copy of the file that then
    // replaces it whole.
    SoundIniEdit edit(s.SoundINIfull);
    const std::string& file = edit.Path();
    bool listed = false;
    int count = s.StaticSoundCount;
    if (count < 2) {
      for (const char* key : kStaticSoundKeys) RemoveSoundINIKey("StaticSound1", key, file);
      RemoveSoundINIKey("Sounds", "NumStaticSounds", file);
      FlushProfileCache(file);
      listed = ReadSoundINIfile(s, options, file);
      RemoveSectionHeader(options, "StaticSound1");
      RemoveSectionHeader(options, "Sounds");
      count = 0;
    } else {
      const std::string target = SectionName(s.CurrentStaticSound);
      const std::string last = SectionName(count);
      for (const char* key : kStaticSoundKeys) {
        const std::string value = GetINIString(last, key, file);
        PutSoundINIString(target, key, value, file);
        RemoveSoundINIKey(last, key, file);
      }
      PutSoundINIString("Sounds", "NumStaticSounds", CStr(count - 1), file);
      FlushProfileCache(file);
      listed = ReadSoundINIfile(s, options, file);
      RemoveSectionHeader(options, last);
      count = count - 1;
    }
    // A listing that misses part of the file must not replace it (the moved keys still do).
    if (listed) WriteListingBack(options, file);
    edit.Commit();
    s.StaticSoundCount = count;
  } catch (...) {
    MsgBox(UnexpectedErrorText("DeleteStaticSoundEntry", CurrentError()));
  }
}

void AddStaticSound(AppState& s, Host& host) {
  FormView& e = host.Form(forms::kStaticSoundOptions);
  s.AddingStaticSound = true;
  LoadViewModelPositions(s, host);
  e.SetVisible(ctl::StaticSoundOptions::btnBack, false);
  e.SetVisible(ctl::StaticSoundOptions::btnForward, false);
  e.SetVisible(ctl::StaticSoundOptions::btnDeleteStaticSound, false);
  ResetStaticSoundForm(e);
  e.SetCaption(ctl::StaticSoundOptions::frameStaticSound, SectionName(s.StaticSoundCount + 1));
  host.ShowModal(forms::kStaticSoundOptions);
}

void EditStaticSound(AppState& s, Host& host) {
  FormView& e = host.Form(forms::kStaticSoundOptions);
  s.AddingStaticSound = false;
  e.SetVisible(ctl::StaticSoundOptions::btnBack, true);
  e.SetVisible(ctl::StaticSoundOptions::btnForward, true);
  e.SetVisible(ctl::StaticSoundOptions::btnDeleteStaticSound, true);
  ResetStaticSoundForm(e);
  s.CurrentStaticSound = 1;
  e.SetEnabled(ctl::StaticSoundOptions::btnBack, false);
  e.SetEnabled(ctl::StaticSoundOptions::btnForward, s.StaticSoundCount >= 2);
  LoadStaticSound(s, s.CurrentStaticSound, e);
  host.ShowModal(forms::kStaticSoundOptions);
}

void ShowModelPosition(const AppState& s, FormView& e) {
  const std::string text = e.Text(ctl::StaticSoundOptions::comboViewModelPositions);
  bool listed = false;
  for (int i = 0; i < e.ListCount(ctl::StaticSoundOptions::comboViewModelPositions) && !listed; ++i)
    listed = EqualsNoCase(text, e.ListItem(ctl::StaticSoundOptions::comboViewModelPositions, i));
  if (!listed) return;
  try {
    const std::string position = GetINIString("Model" + GetElement(text, ":", 0), "Position", s.SCNfileFull);
    std::string shown;
    for (int k = 0; k < 3; ++k) {
      if (k > 0) shown += ", ";
      shown += CStr(CLng(Val(GetElement(position, ",", k))));
    }
    e.SetCaption(ctl::StaticSoundOptions::lblPositionValue, shown);
  } catch (...) {
    MsgBox(UnexpectedErrorText(ctl::StaticSoundOptions::comboViewModelPositions, CurrentError()));
  }
}

void StaticSoundEvent(AppState& s, Host& host, const std::string& c) {
  FormView& e = host.Form(forms::kStaticSoundOptions);
  if (c == ctl::StaticSoundOptions::btnBack) {
    Step(s, e, -1);
  } else if (c == ctl::StaticSoundOptions::btnForward) {
    Step(s, e, +1);
  } else if (c == ctl::StaticSoundOptions::btnSave) {
    SaveClicked(s, host);
  } else if (c == ctl::StaticSoundOptions::CancelButton) {
    host.Hide(forms::kStaticSoundOptions);
    ResetStaticSoundForm(e);
  } else if (c == ctl::StaticSoundOptions::btnDeleteStaticSound) {
    DeleteClicked(s, host);
  } else if (c == ctl::StaticSoundOptions::btnBrowseEmitterWav) {
    BrowseSoundWav(s, host, e);
  } else if (c == ctl::StaticSoundOptions::comboViewModelPositions) {
    ShowModelPosition(s, e);
  }
}

void StaticSoundLostFocus(AppState& s, Host& host, const std::string& c) {
  FormView& e = host.Form(forms::kStaticSoundOptions);
  if (c == ctl::StaticSoundOptions::comboViewModelPositions)
    ShowModelPosition(s, e);
  else
    SoundFieldLostFocus(e, c);
}

}  // namespace vpm
