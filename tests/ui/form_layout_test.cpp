// SPDX-License-Identifier: GPL-3.0-or-later
// Every window is laid out cleanly: no control overlaps another or is cut off by its frame or the
// window's edge, and every caption fits its control. With VPM_SCREENSHOT_DIR set, the windows are
// also saved there as PNG pictures.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "QtFormView.h"
#include "app/AppState.h"
#include "app/MainWindowReset.h"
#include "controls/Main.h"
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

namespace {

std::string Name(const QWidget* w) {
  return w->objectName().toStdString();
}

QString WithoutMnemonic(QString text) {
  text.replace(QLatin1String("&&"), QLatin1String("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

// Controls that lie partly outside the window on purpose.
const std::set<std::string> kOutsideByDesign = {vpm::ctl::Main::txtCubeFile, vpm::ctl::Main::lstSCNdata1,
                                                vpm::ctl::Main::lstSCNdata2, vpm::ctl::Main::lstSCNdata3};
// The sample texts lie on their colour swatches.
const std::set<std::pair<std::string, std::string>> kStacked = {
    {vpm::ctl::Main::lblShowColor, vpm::ctl::Main::lblSampleFogColor},
    {vpm::ctl::Main::lblShowSunColor, vpm::ctl::Main::lblSampleSunColor}};

bool Stacked(const QWidget* a, const QWidget* b) {
  return kStacked.count({Name(a), Name(b)}) || kStacked.count({Name(b), Name(a)});
}

// Heights may fall a few pixels short of Qt's wish for taller fonts than the test machine's:
// such controls still draw their text whole, centred. Widths must fit: text would be cut off.
constexpr int kHeightSlack = 3;

// The caption fits its control.
void CheckFits(const QWidget* w) {
  SCOPED_TRACE(Name(w));
  if (auto* b = qobject_cast<const QPushButton*>(w)) {
    EXPECT_LE(b->fontMetrics().horizontalAdvance(WithoutMnemonic(b->text())) + 12, b->width());
    EXPECT_LE(b->sizeHint().height(), b->height());
  } else if (auto* c = qobject_cast<const QCheckBox*>(w)) {
    EXPECT_LE(c->sizeHint().width(), c->width());
    EXPECT_LE(c->sizeHint().height(), c->height() + kHeightSlack);
  } else if (auto* l = qobject_cast<const QLabel*>(w)) {
    if (l->text().isEmpty()) return;
    if (l->wordWrap()) {
      EXPECT_LE(l->heightForWidth(l->width()), l->height());
    } else {
      EXPECT_LE(l->sizeHint().width(), l->width());
      EXPECT_LE(l->fontMetrics().height(), l->height());
    }
  } else if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)) {
    EXPECT_LE(w->sizeHint().height(), w->height() + kHeightSlack);
  } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
    EXPECT_LE(g->fontMetrics().horizontalAdvance(g->title()) + 16, g->width());
  }
}

// The visible controls of one container: inside it, below a frame's title, not on each other.
void CheckContainer(const QWidget* container, const QRect& area) {
  QList<QWidget*> shown;
  for (QWidget* w : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!w->isHidden() && !w->objectName().isEmpty()) shown << w;
  int top = area.top();
  if (auto* g = qobject_cast<const QGroupBox*>(container))
    top = g->title().isEmpty() ? 4 : g->fontMetrics().height() + 2;
  const QRect inner = qobject_cast<const QGroupBox*>(container) ? area.adjusted(2, 0, -2, -2) : area;
  for (QWidget* w : shown) {
    CheckFits(w);
    if (kOutsideByDesign.count(Name(w))) continue;
    EXPECT_TRUE(inner.contains(w->geometry())) << Name(w) << " is cut off by " << Name(container);
    EXPECT_GE(w->y(), top) << Name(w) << " lies on the title of " << Name(container);
  }
  for (int i = 0; i < shown.size(); ++i)
    for (int j = i + 1; j < shown.size(); ++j)
      if (!Stacked(shown[i], shown[j])) {
        EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
            << Name(shown[i]) << " overlaps " << Name(shown[j]);
      }
  for (QWidget* w : shown)
    if (auto* g = qobject_cast<QGroupBox*>(w)) CheckContainer(g, g->rect());
}

void SaveScreenshot(QWidget& form) {
  const QString dir = qEnvironmentVariable("VPM_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  form.grab().save(dir + QLatin1Char('/') + form.objectName() + QStringLiteral(".png"));
}

TEST(FormLayout, MainWindowIsTidyAboveTheDebugLists) {
  frmVelloranProjectManager form;
  vpm::ui::QtFormView view(&form);
  vpm::AppState state;
  view.SetHeightTwips(vpm::kMainWindowHeight);
  vpm::ResetMainWindow(state, view);
  form.show();

  // The start-up height leaves the debugging lists below the window's bottom edge.
  for (const char* n : {vpm::ctl::Main::lstSCNdata1, vpm::ctl::Main::lstSCNdata2, vpm::ctl::Main::lstSCNdata3})
    EXPECT_GE(form.findChild<QWidget*>(n)->y(), form.height()) << n;
  // The sky-cube name box lies almost wholly beyond the right edge.
  auto* cube = form.findChild<QWidget*>(vpm::ctl::Main::txtCubeFile);
  EXPECT_LT(form.width() - cube->x(), cube->width() / 4);
  CheckContainer(&form, form.rect());
  SaveScreenshot(form);

  // With the lists shown the window is tall enough for all three.
  view.SetHeightTwips(vpm::kMainWindowHeightWithDebugLists);
  for (const char* n : {vpm::ctl::Main::lstSCNdata1, vpm::ctl::Main::lstSCNdata2, vpm::ctl::Main::lstSCNdata3})
    EXPECT_TRUE(form.rect().contains(form.findChild<QWidget*>(n)->geometry())) << n;
  EXPECT_EQ(view.HeightTwips(), vpm::kMainWindowHeightWithDebugLists);
}

TEST(FormLayout, DialogsAreTidy) {
  const std::function<QWidget*()> makers[] = {
      [] { return new frmAdvancedSettings; },
      [] { return new frmOptionalFiles; },
      [] { return new frmOpenFile; },
      [] { return new frmSoundOptions; },
      [] { return new frmStaticSoundOptions; },
      [] { return new frmObjectSoundOptions; },
      [] { return new frmRunMakeCmp; },
      [] { return new frmReadPRJ; },
      [] { return new frmBackUpProject; },
      [] { return new frmRestoreBackUp; },
      [] { return new frmView3X3CoordinateMap; },
      [] { return new frmView5X5CoordinateMap; },
  };
  for (const auto& make : makers) {
    std::unique_ptr<QWidget> form(make());
    SCOPED_TRACE(Name(form.get()));
    form->show();
    CheckContainer(form.get(), form->rect());
    SaveScreenshot(*form);
  }
}

}  // namespace
