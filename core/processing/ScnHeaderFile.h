// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The first step of a processing run: the scene header, made of the SCN file's scene-wide
// sections, the start-gate and 30-second-man animations, and the SCN file's sound sections.
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/FormView.h"

namespace vpm {

/// Whether a section of the SCN file belongs to the header's first part: its upper-cased name
/// contains none of MODEL, STATICMODELS, STATICSOUND, SOUNDS, ANIMATION.
bool InHeaderFirstPart(const std::string& sectionName);
/// Whether a section belongs to the header's sound part: its upper-cased name contains SOUNDS.
bool InHeaderSoundPart(const std::string& sectionName);

/// The animation block's lines for the two boxes (each counts only when ticked, value 1): the
/// start gate is always Animation1; neither gives no lines.
std::vector<std::string> AnimationBlock(bool startGate, bool thirtySecMan);

/// Step 1: recreates the change log (when it is generated), then TempSCNheaderFull from the SCN
/// file: the first-part sections in file order, the animation block chosen by chkAddStartGate and
/// chkAdd30secMan, the sound sections. Restores the SCN file's read-only attribute from
/// chkSCNfileReadOnly at the end. Failures raise ProcessingError with "Error in
/// CreateSCNheaderFile.  ..." or "Unexpected error in CreateSCNheaderFile " ...
void CreateSCNheaderFile(AppState& state, FormView& main);

}  // namespace vpm
