// SPDX-License-Identifier: GPL-3.0-or-later
// The plain-value windows a run without a display uses start as the real forms do: every named
// control of the main window, the Advanced Settings and the Optional Files dialogs is declared
// with the enabled and visible state, the caption and the text its form gives it.
#include "shell/FormDesign.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <memory>

#include "QtFormView.h"
#include "controls/RestoreBackUp.h"
#include "forms/frmAdvancedSettings.h"
#include "forms/frmOptionalFiles.h"
#include "forms/frmRestoreBackUp.h"
#include "forms/frmVelloranProjectManager.h"
#include "shell/ValueHost.h"

namespace {

void Compare(const char* formName, QWidget* form) {
  vpm::ui::QtFormView real(form);
  vpm::ValueHost host;
  vpm::DeclareDesignStates(host);
  vpm::ValueFormView& fake = host.Form(formName);
  EXPECT_EQ(fake.Caption(formName), real.Caption(formName)) << formName;
  int controls = 0;
  for (QWidget* w : form->findChildren<QWidget*>()) {
    const std::string name = w->objectName().toStdString();
    if (name.empty() || name.rfind("qt_", 0) == 0) continue;
    ++controls;
    ASSERT_TRUE(fake.Has(name)) << formName << ": " << name << " is not declared";
    EXPECT_EQ(fake.Enabled(name), real.Enabled(name)) << name;
    EXPECT_EQ(fake.Visible(name), real.Visible(name)) << name;
    EXPECT_EQ(fake.Caption(name), real.Caption(name)) << name;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) {
      EXPECT_EQ(fake.Text(name), real.Text(name)) << name;
    }
  }
  EXPECT_GT(controls, 5) << formName;
}

TEST(FormDesign, MainWindow) {
  auto form = std::make_unique<frmVelloranProjectManager>();
  Compare(vpm::forms::kMain, form.get());
}

TEST(FormDesign, AdvancedSettings) {
  auto form = std::make_unique<frmAdvancedSettings>();
  Compare(vpm::forms::kAdvancedSettings, form.get());
}

TEST(FormDesign, OptionalFiles) {
  auto form = std::make_unique<frmOptionalFiles>();
  Compare(vpm::forms::kOptionalFiles, form.get());
}

TEST(FormDesign, RestoreGridHasTheFormsWidthAndHeaderRow) {
  auto form = std::make_unique<frmRestoreBackUp>();
  vpm::ui::QtFormView real(form.get());
  vpm::ValueHost host;
  vpm::DeclareDesignStates(host);
  vpm::ValueFormView& fake = host.Form(vpm::forms::kRestoreBackUp);
  EXPECT_EQ(fake.GridWidthTwips(vpm::ctl::RestoreBackUp::MSFlexGrid1),
            real.GridWidthTwips(vpm::ctl::RestoreBackUp::MSFlexGrid1));
  EXPECT_EQ(fake.GridRows(vpm::ctl::RestoreBackUp::MSFlexGrid1), real.GridRows(vpm::ctl::RestoreBackUp::MSFlexGrid1));
}

}  // namespace
