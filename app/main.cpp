// The program's entry point: starts Qt, tells the core how to make each window, and runs the
// start-up procedure; the program then waits for events until ShutDown.
#include <QApplication>

#include "QtHost.h"
#include "QtMessenger.h"
#include "app/AppState.h"
#include "app/Startup.h"
#include "forms/frmAdvancedSettings.h"
#include "forms/frmBackUpProject.h"
#include "forms/frmObjectSoundOptions.h"
#include "forms/frmOpenFile.h"
#include "forms/frmOptionalFiles.h"
#include "forms/frmReadPRJ.h"
#include "forms/frmRestoreBackUp.h"
#include "forms/frmRunMakeCmp.h"
#include "forms/frmSoundOptions.h"
#include "forms/frmStaticSoundOptions.h"
#include "forms/frmVelloranProjectManager.h"
#include "forms/frmView3X3CoordinateMap.h"
#include "forms/frmView5X5CoordinateMap.h"
#include "platform/WinPath.h"

namespace {

template <typename Form>
void Add(vpm::ui::QtHost& host, const char* name) {
  host.Register(name, [] { return new Form(); });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);

  vpm::AppState state;
  vpm::ui::QtMessenger messenger;
  vpm::ScopedMessenger scoped(&messenger);
  vpm::ui::QtHost host(state);
  using namespace vpm::forms;
  Add<frmVelloranProjectManager>(host, kMain);
  Add<frmAdvancedSettings>(host, kAdvancedSettings);
  Add<frmOptionalFiles>(host, kOptionalFiles);
  Add<frmOpenFile>(host, kOpenFile);
  Add<frmSoundOptions>(host, kSoundOptions);
  Add<frmStaticSoundOptions>(host, kStaticSoundOptions);
  Add<frmObjectSoundOptions>(host, kObjectSoundOptions);
  Add<frmRunMakeCmp>(host, kRunMakeCmp);
  Add<frmReadPRJ>(host, kReadPRJ);
  Add<frmBackUpProject>(host, kBackUpProject);
  Add<frmRestoreBackUp>(host, kRestoreBackUp);
  Add<frmView3X3CoordinateMap>(host, kView3X3CoordinateMap);
  Add<frmView5X5CoordinateMap>(host, kView5X5CoordinateMap);

  vpm::Main(state, host);
  if (host.ShuttingDown()) return 0;
  return QApplication::exec();
}
