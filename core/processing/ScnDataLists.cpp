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

namespace {

// GetElement(text, "|", index) without a string per piece. The items of these lists are far
// shorter than GetElement's 16-bit limits (a file name read as a value of at most 255
// characters and two numbers); a longer one still goes through GetElement, which reports it.
std::string_view Piece(const std::string& text, int index, std::string& longItem) {
  constexpr size_t kGetElementLimit = 32767;  // its counters and positions are 16-bit
  if (text.size() > kGetElementLimit) return longItem = GetElement(text, "|", index);
  size_t start = 0;
  for (int i = 0; i < index; ++i) {
    const size_t bar = text.find('|', start);
    if (bar == std::string::npos) return {};
    start = bar + 1;
  }
  const size_t end = text.find('|', start);
  return std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Format(n, "000") for the model and copy numbers.
std::string ThreeDigits(int n) {
  if (n < 0) return Format(n, "000");
  std::string digits = std::to_string(n);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return digits;
}

}  // namespace

ScnDataLists BuildScnDataLists(const std::vector<std::pair<int, std::string>>& sltModels) {
  ScnDataLists out;
  out.found.reserve(sltModels.size());
  for (const auto& [number, stem] : sltModels) out.found.push_back(stem + "|" + ThreeDigits(number));
  SortAsListBox(out.found);

  // Models sharing a stem are adjacent in the sorted list: count them up, start again at a new stem.
  std::string longA, longB;
  const std::string none;
  int counter = 1;
  out.numbered.reserve(out.found.size());
  for (size_t j = 0; j < out.found.size(); ++j) {
    const std::string& a = out.found[j];
    const std::string& b = j + 1 < out.found.size() ? out.found[j + 1] : none;
    out.numbered.push_back(a + "|" + ThreeDigits(counter));
    counter = UCase(Piece(a, 0, longA)) == UCase(Piece(b, 0, longB)) ? counter + 1 : 1;
  }
  SortAsListBox(out.numbered);

  std::string longStem, longMmm, longDdd;
  out.references.reserve(out.numbered.size());
  for (const std::string& item : out.numbered) {
    const std::string_view stem = Piece(item, 0, longStem), mmm = Piece(item, 1, longMmm),
                           ddd = Piece(item, 2, longDdd);
    std::string reference;
    reference.reserve(mmm.size() + stem.size() + ddd.size() + 19);
    reference.append(mmm).append("|SLTFiles\\").append(stem).append("_TD_").append(ddd).append(".slt");
    out.references.push_back(std::move(reference));
  }
  SortAsListBox(out.references);

  std::string longName;
  out.newNames.reserve(out.references.size());
  for (const std::string& item : out.references) out.newNames.emplace_back(Piece(item, 1, longName));
  SortAsListBox(out.newNames);
  return out;
}

}  // namespace vpm
