// SPDX-License-Identifier: GPL-3.0-or-later
#include "sounds/SoundOptions.h"

#include "controls/Main.h"
#include "controls/SoundOptions.h"
#include "platform/FileSystem.h"
#include "runtime/Messages.h"
#include "runtime/UnexpectedError.h"
#include "sounds/ObjectSoundEditor.h"
#include "sounds/SoundINIListing.h"
#include "sounds/StaticSoundEditor.h"

namespace vpm {

void SoundOptionsClicked(AppState& s, Host& host) {
  if (!platform::FileExists(s.SoundINIfull)) {
    if (MsgBox("You have not created a sound INI file for this project.  Do you want to create one now?",
               MsgButtons::YesNo, MsgIcon::None, s.MsgTitle) != MsgAnswer::Yes)
      return;
    try {
      platform::WriteFileAtomic(s.SoundINIfull, "");
    } catch (...) {
      MsgBox(UnexpectedErrorText(ctl::Main::btnSoundOptions, CurrentError()));
      return;
    }
  }
  FormView& d = host.Form(forms::kSoundOptions);
  d.SetCaption(ctl::SoundOptions::lblSoundINIFile, s.ProjectName + "_Sound.ini  -  File Listing:");
  ReadSoundINIfile(s, d);
  host.ShowModal(forms::kSoundOptions);
}

void SoundOptionsEvent(AppState& s, Host& host, const std::string& c) {
  if (c == ctl::SoundOptions::btnAddStaticSound) {
    AddStaticSound(s, host);
  } else if (c == ctl::SoundOptions::btnEditStaticSound) {
    EditStaticSound(s, host);
  } else if (c == ctl::SoundOptions::btnAddEditObjectSound) {
    OpenObjectSoundEditor(s, host);
  } else if (c == ctl::SoundOptions::OKButton) {
    host.Hide(forms::kSoundOptions);
  }
}

}  // namespace vpm
