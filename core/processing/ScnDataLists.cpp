// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/ScnDataLists.h"

#include <algorithm>
#include <array>

#include "app/FormView.h"
#include "ini/FString.h"
#include "runtime/Conversions.h"

namespace vpm {

std::string SltStem(const std::string& sltValue) {
  return GetElement(GetFileNameNoExt(sltValue), "_TD_", 0);
}

namespace {

// The list boxes' order compares texts byte by byte by a weight of each byte (ListSortKey): the
// weights, taken from ListSortKey itself, so texts compare without a key made for each.
struct ListOrder {
  std::array<char16_t, 256> weight{};
  ListOrder() {
    for (int c = 0; c < 256; ++c) weight[static_cast<size_t>(c)] = ListSortKey(std::string(1, static_cast<char>(c)))[0];
  }
  bool operator()(const std::string& a, const std::string& b) const {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
      const char16_t x = weight[static_cast<unsigned char>(a[i])], y = weight[static_cast<unsigned char>(b[i])];
      if (x != y) return x < y;
    }
    return a.size() < b.size();
  }
};

}  // namespace

void SortAsListBox(std::vector<std::string>& items) {
  static const ListOrder order;
  // A list built from a sorted one often is in order already.
  if (std::is_sorted(items.begin(), items.end(), order)) return;
  std::stable_sort(items.begin(), items.end(), order);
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
