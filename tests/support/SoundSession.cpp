#include "support/SoundSession.h"

#include "sounds/SoundResourceList.h"

namespace vpm::test {

SoundSession::SoundSession() {
  // The editors' controls as their forms define them.
  Static().Declare("lblSoundType").caption = "Emitter";
  for (ValueFormView* editor : {&Static(), &Object()}) {
    editor->Declare("comboSoundLooping").items = {"T", "F"};
    editor->Declare("comboSoundForce2D").items = {"F", "T"};
  }
  LoadSoundResourceList(Static());
  LoadSoundResourceList(Object());
}

std::vector<std::string> SoundSession::Listing() {
  std::vector<std::string> out;
  ValueFormView& d = Options();
  for (int i = 0; i < d.ListCount("lstSoundINI"); ++i) out.push_back(d.ListItem("lstSoundINI", i));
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
