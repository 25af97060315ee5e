// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The working lists of the SLT renaming: which static models use an SLT file, how the models that
// share one are numbered, and the numbered copy each model gets. The lists are the main window's
// debugging lists lstSCNdata1..3, sorted as those list boxes sort (ascending, no regard to case,
// by the whole item text, signs before digits before letters: ListSortsBefore).
#include <string>
#include <utility>
#include <vector>

namespace vpm {

/// The stem of a model's SLT value: the file name without folder and extension, cut before its
/// first "_TD_" ("SLTFiles\Rock_TD_002.slt" -> "Rock"), so a numbered copy has the stem of the
/// file it was copied from.
std::string SltStem(const std::string& sltValue);

/// Sorts items as the sorted list boxes keep them; items that compare equal keep their order.
void SortAsListBox(std::vector<std::string>& items);

/// The four contents of the working lists, each in list order.
struct ScnDataLists {
  std::vector<std::string> found;       ///< lstSCNdata1: stem|mmm (mmm = model number "000")
  std::vector<std::string> numbered;    ///< lstSCNdata2 first: stem|mmm|ddd (ddd = place among its stem)
  std::vector<std::string> references;  ///< lstSCNdata3: mmm|SLTFiles\stem_TD_ddd.slt
  std::vector<std::string> newNames;    ///< lstSCNdata2 at the end: SLTFiles\stem_TD_ddd.slt
};

/// Builds the lists from the SLT models as (model number, stem) pairs. Models whose stems are
/// equal without regard to case are numbered together 001, 002, ... in the order of their list
/// items (model-number order up to model 999; from 1000 on, text order: Rock|1000 before Rock|101).
ScnDataLists BuildScnDataLists(const std::vector<std::pair<int, std::string>>& sltModels);

}  // namespace vpm
