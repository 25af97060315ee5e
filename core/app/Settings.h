// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's preferences: the Settings flags and the file checker's optional-file choices,
// kept in the per-user registry, and the events of the two dialogs that edit them.
#include <array>
#include <string>

#include "app/AppState.h"
#include "app/FormView.h"

namespace vpm {

/// One row of the Optional Files dialog: the label (its caption is also the registry value
/// name), the combo box, and the default text.
struct OptionalFileRow {
  const char* label;
  const char* combo;
  const char* pattern;
  const char* defaultText;
};
extern const std::array<OptionalFileRow, 9> kOptionalFileRows;

/// Reads the six Settings values into the flags, the Advanced Settings check boxes and the main
/// window's chkViewChanges (and its height, when the debug lists are allowed).
void LoadSettings(AppState& state, FormView& main, FormView& advanced);
/// Writes the six Settings values ("1"/"0") in their fixed order.
void SaveSettings(const AppState& state);
/// Reads the nine OptionalFiles values into the dialog's combo boxes ("Yes"/"No" as stored,
/// anything else gives the row's default).
void LoadOptionalFiles(const AppState& state, FormView& optional);
/// Writes each row's combo text under the row label's caption.
void SaveOptionalFiles(const AppState& state, const FormView& optional);

/// Advanced Settings: before showing the dialog (the purge button is usable when SLTFiles exists).
void OpenAdvancedSettings(const AppState& state, FormView& advanced);
/// Advanced Settings: a check box was clicked, or the purge or OK button pressed.
/// Returns true when the dialog is to be hidden (OK).
bool AdvancedSettingsEvent(AppState& state, FormView& main, FormView& advanced, const std::string& control);
/// The main window's chkViewChanges was clicked.
void ViewChangesClicked(AppState& state, const FormView& main);
/// Optional Files: a combo box lost focus (its text is put right when it is neither Yes nor No).
void OptionalFileComboLostFocus(FormView& optional, const std::string& combo);

}  // namespace vpm
