// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/ScnDataLists.h"

#include <algorithm>

#include "app/FormView.h"
#include "ini/FString.h"
#include "runtime/Conversions.h"

namespace vpm {

std::string SltStem(const std::string& sltValue) {
  return GetElement(GetFileNameNoExt(sltValue), "_TD_", 0);
}

void SortAsListBox(std::vector<std::string>& items) {
  // Keys computed once, in the order of the sorted list boxes.
  std::vector<std::pair<std::u16string, size_t>> keyed;
  keyed.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) keyed.emplace_back(ListSortKey(items[i]), i);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> sorted;
  sorted.reserve(items.size());
  for (const auto& k : keyed) sorted.push_back(std::move(items[k.second]));
  items = std::move(sorted);
}

ScnDataLists BuildScnDataLists(const std::vector<std::pair<int, std::string>>& sltModels) {
  ScnDataLists out;
  for (const auto& [number, stem] : sltModels) out.found.push_back(stem + "|" + Format(number, "000"));
  SortAsListBox(out.found);

  // Models sharing a stem are adjacent in the sorted list: count them up, start again at a new stem.
  int counter = 1;
  for (size_t j = 0; j < out.found.size(); ++j) {
    const std::string& a = out.found[j];
    const std::string b = j + 1 < out.found.size() ? out.found[j + 1] : std::string();
    out.numbered.push_back(a + "|" + Format(counter, "000"));
    counter = UCase(GetElement(a, "|", 0)) == UCase(GetElement(b, "|", 0)) ? counter + 1 : 1;
  }
  SortAsListBox(out.numbered);

  for (const std::string& item : out.numbered) {
    const std::string stem = GetElement(item, "|", 0), mmm = GetElement(item, "|", 1), ddd = GetElement(item, "|", 2);
    out.references.push_back(mmm + "|" + "SLTFiles\\" + stem + "_TD_" + ddd + ".slt");
  }
  SortAsListBox(out.references);

  for (const std::string& item : out.references) out.newNames.push_back(GetElement(item, "|", 1));
  SortAsListBox(out.newNames);
  return out;
}

}  // namespace vpm
