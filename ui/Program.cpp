// SPDX-License-Identifier: GPL-3.0-or-later
#include "Program.h"

#include <QApplication>
#include <QLocale>
#include <QTimer>
#include <memory>

#include "AppIdentity.h"
#include "DocumentViewer.h"
#include "QtHost.h"
#include "QtMessenger.h"
#include "ReadablePalette.h"
#include "SingleInstance.h"
#include "app/AppState.h"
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
#include "opening/OpenNamedProject.h"
#include "shell/Startup.h"

namespace vpm::ui {
namespace {

template <typename Form>
void Add(QtHost& host, const char* name) {
  host.Register(name, [] { return new Form(); });
}

}  // namespace

void TakeHandedOver(vpm::AppState& state, QtHost& host, const std::string& project) {
  if (host.ShuttingDown()) return;
  if (QWidget* main = host.Widget(vpm::forms::kMain)) {
    if (main->isMinimized()) main->showNormal();
    main->raise();
    main->activateWindow();
  }
  if (project.empty()) return;
  QWidget* main = host.Widget(vpm::forms::kMain);
  if (host.InDoEvents() || QApplication::activeModalWidget() || (main && !main->isEnabled())) {
    QTimer::singleShot(500, &host, [&state, &host, project] { TakeHandedOver(state, host, project); });
    return;
  }
  vpm::OpenNamedProject(state, host, project);
}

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

int RunProgram(int argc, char** argv, const ProgramOptions& options) {
  // Numbers in the windows use the dot and no grouping whatever the user's locale says; the
  // files the program writes never follow the locale either (the conversions do not use it).
  QLocale::setDefault(QLocale::c());
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  SetApplicationIdentity();
  QApplication::setPalette(WithReadableDisabledText(QApplication::palette()));

  vpm::AppState state;
  QtMessenger messenger;
  vpm::ScopedServices services;  // the program's effects, beside its state
  services->messenger = &messenger;
  DocumentViewers documents(*services);
  QtHost host(state);
  RegisterForms(host);

  vpm::Main(state, host, options.winePrefix);
  if (host.ShuttingDown()) return 0;
  std::unique_ptr<SingleInstanceServer> server;
  if (options.singleInstance)
    server = std::make_unique<SingleInstanceServer>(
        SingleInstanceSocketName(),
        [&state, &host](const std::string& project) { TakeHandedOver(state, host, project); });
  if (!options.project.empty())
    QTimer::singleShot(0, &host, [&state, &host, &options] { vpm::OpenNamedProject(state, host, options.project); });
  if (options.quitWhenShown) QTimer::singleShot(0, &app, &QApplication::quit);
  return QApplication::exec();
}

}  // namespace vpm::ui
