// SPDX-License-Identifier: GPL-3.0-or-later
#include "sounds/SoundFields.h"

#include "ini/FString.h"
#include "project/OpenFileDialog.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/RuntimeError.h"
#include "sounds/SoundEditorControls.h"

namespace vpm {

std::string DisplayNumber(const std::string& text) {
  return Format(Val(text), "0000.0");
}

std::string StoredNumber(const std::string& text) {
  return Format(Val(text), "0.0");
}

void SoundFieldLostFocus(FormView& f, const std::string& c) {
  if (c == ctl::SoundEditor::comboSoundLooping || c == ctl::SoundEditor::comboSoundForce2D) {
    const std::string flag = UCase(f.Text(c));
    if (flag != "T" && flag != "F") f.SetText(c, c == ctl::SoundEditor::comboSoundLooping ? "T" : "F");
  } else if (c.rfind("msk", 0) == 0) {
    try {
      const std::string shown = DisplayNumber(f.Text(c));
      if (shown != f.Text(c)) f.SetText(c, shown);
    } catch (const RuntimeError&) {
      // A number too large to read stays as typed; Save reports it.
    }
  }
}

void BrowseSoundWav(const AppState& s, Host& host, FormView& f) {
  const std::string name = OpenFileDialog(host, s.ProjectFolder, "WAV");
  if (name.empty()) return;
  const std::string base = GetFileNameNoExt(name);
  const int count = f.ListCount(ctl::SoundEditor::comboSoundResourceFile);
  for (int i = 0; i < count; ++i) {
    if (EqualsNoCase(base, f.ListItem(ctl::SoundEditor::comboSoundResourceFile, i))) {
      MsgBox(
          "Invalid File Name!!  There is already an internal Wav file with the same name.  Please rename your "
          "Wav file.",
          MsgButtons::OK, MsgIcon::Exclamation, s.MsgTitle);
      return;
    }
  }
  f.SetText(ctl::SoundEditor::comboSoundResourceFile, base);
}

}  // namespace vpm
