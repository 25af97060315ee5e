// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Labels whose text may hold a long path: a path has no blank to wrap at, so a word-wrapped
// label cuts it off at its right edge. Such a label wraps at blanks and after the "\" between a
// path's names where it can, and anywhere else only where a name is longer than a line, so the
// whole text shows. The label's text stays as the program set it.
#include <QStringList>

class QLabel;

namespace vpm::ui {

/// Makes `label` paint its text wrapped at blanks and after "\" or, for a word longer than a
/// line, anywhere.
void WrapAnywhere(QLabel& label);

/// The lines a WrapAnywhere label shows for its text at its present size and font, top to bottom
/// (a CR LF pair ends a line as a lone LF does).
QStringList WrappedLines(const QLabel& label);

}  // namespace vpm::ui
