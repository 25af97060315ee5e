// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SoundSession.h"

#include "controls/ObjectSoundOptions.h"
#include "controls/SoundOptions.h"
#include "controls/StaticSoundOptions.h"
#include "sounds/SoundEditorControls.h"
#include "sounds/SoundResourceList.h"

namespace vpm::test {

SoundSession::SoundSession() {
  // The editors' controls as their forms define them.
  Static().Declare(ctl::StaticSoundOptions::lblSoundType).caption = "Emitter";
  for (ValueFormView* editor : {&Static(), &Object()}) {
    editor->Declare(ctl::SoundEditor::comboSoundLooping).items = {"T", "F"};
    editor->Declare(ctl::SoundEditor::comboSoundForce2D).items = {"F", "T"};
  }
  LoadSoundResourceList(Static());
  LoadSoundResourceList(Object());
}

std::vector<std::string> SoundSession::Listing() {
  std::vector<std::string> out;
  ValueFormView& d = Options();
  for (int i = 0; i < d.ListCount(ctl::SoundOptions::lstSoundINI); ++i)
    out.push_back(d.ListItem(ctl::SoundOptions::lstSoundINI, i));
  return out;
}

std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

}  // namespace vpm::test
