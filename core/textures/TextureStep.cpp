#include "textures/TextureStep.h"

#include "app/Messages.h"
#include "processing/StepReport.h"
#include "processing/TempFiles.h"
#include "textures/Completion.h"

namespace vpm {

void Command1Clicked(AppState& s, Host& host) {
  FormView& main = host.Form(forms::kMain);
  main.SetBusy(true);
  if (s.ProcessingError) {
    if (s.DeleteTempFiles) DeleteTempFiles(s);
    if (s.DeleteTempObjects) DeleteTempObjects(s);
  } else {
    s.TexturesProcessed = false;
    s.ProcessingError = true;
    s.StatusMessage = kTexturesNotAvailable;
    try {
      LogStatusSection(s);
    } catch (...) {
    }
    MsgBox(s.StatusMessage, MsgButtons::OK, MsgIcon::Critical, s.MsgTitle);
    Command2Clicked(s, host);
  }
  main.SetBusy(false);
}

}  // namespace vpm
