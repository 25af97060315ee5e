#include "Program.h"

#include <QApplication>
#include <QTimer>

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

namespace vpm::ui {
namespace {

template <typename Form>
void Add(QtHost& host, const char* name) {
  host.Register(name, [] { return new Form(); });
}

}  // namespace

void RegisterForms(QtHost& host) {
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
}

int RunProgram(int argc, char** argv, bool quitWhenShown) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);

  vpm::AppState state;
  QtMessenger messenger;
  vpm::ScopedMessenger scoped(&messenger);
  QtHost host(state);
  RegisterForms(host);

  vpm::Main(state, host);
  if (host.ShuttingDown()) return 0;
  if (quitWhenShown) QTimer::singleShot(0, &app, &QApplication::quit);
  return QApplication::exec();
}

}  // namespace vpm::ui
