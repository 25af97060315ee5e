// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/ScnDataLists.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "app/FormView.h"
#include "ini/FString.h"
#include "runtime/Conversions.h"

namespace vpm {

std::string SltStem(const std::string& sltValue) {
  std::string stem = GetFileNameNoExt(sltValue);
  // GetElement(stem, "_TD_", 0), which reports a stem past its 16-bit limit.
  if (stem.size() > 32767) return GetElement(stem, "_TD_", 0);
  if (const size_t td = stem.find("_TD_"); td != std::string::npos) stem.resize(td);
  return stem;
}

namespace {

// The list boxes' order compares texts byte by byte by a weight of each byte (ListSortKey): the
// weights, taken from ListSortKey itself, so texts compare without a key made for each. rank is
// the place of a byte's weight among all weights, counted from 1, so that 0 can stand for "no
// byte here" (a text that ends sorts before its longer ones).
struct ListOrder {
  std::array<char16_t, 256> weight{};
  std::array<uint8_t, 256> rank{};
  bool ranked = false;
  ListOrder() {
    for (int c = 0; c < 256; ++c) weight[static_cast<size_t>(c)] = ListSortKey(std::string(1, static_cast<char>(c)))[0];
    std::array<char16_t, 256> sorted = weight;
    std::sort(sorted.begin(), sorted.end());
    const auto last = std::unique(sorted.begin(), sorted.end());
    // Letters of both cases share a weight, so there are fewer than 256 weights and every rank
    // fits a byte; were there not, the texts are sorted by their weights alone.
    ranked = last - sorted.begin() < 256;
    for (size_t c = 0; c < 256; ++c)
      rank[c] = static_cast<uint8_t>(std::lower_bound(sorted.begin(), last, weight[c]) - sorted.begin() + 1);
  }
  // Compares from byte from on, the bytes before it being of equal weights.
  bool Before(std::string_view a, std::string_view b, size_t from) const {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = from; i < n; ++i) {
      if (a[i] == b[i]) continue;
      const char16_t x = weight[static_cast<unsigned char>(a[i])], y = weight[static_cast<unsigned char>(b[i])];
      if (x != y) return x < y;
    }
    return a.size() < b.size();
  }
  bool operator()(const std::string& a, const std::string& b) const { return Before(a, b, 0); }
  // The ranks of the eight bytes from byte from on, the first in the highest byte; 0 past the end.
  uint64_t Prefix(std::string_view text, size_t from) const {
    uint64_t key = 0;
    for (size_t i = from; i < from + 8; ++i)
      key = key << 8 | (i < text.size() ? rank[static_cast<unsigned char>(text[i])] : 0u);
    return key;
  }
};

}  // namespace

void SortAsListBox(std::vector<std::string>& items) {
  static const ListOrder order;
  // A list built from a sorted one often is in order already.
  if (items.size() < 2 || std::is_sorted(items.begin(), items.end(), order)) return;
  if (!order.ranked || items.size() > UINT32_MAX) {
    std::stable_sort(items.begin(), items.end(), order);
    return;
  }
  // The bytes every item begins with in equal weights ("SLTFiles\" of the new names) decide
  // nothing; the next eight decide most comparisons, as one number.
  size_t common = items.front().size();
  for (const std::string& item : items) {
    const size_t n = std::min(common, item.size());
    size_t i = 0;
    while (i < n && order.weight[static_cast<unsigned char>(item[i])] ==
                        order.weight[static_cast<unsigned char>(items.front()[i])])
      ++i;
    common = i;
  }
  // The items are sorted as places (prefix and index), not moved while sorting; equal items
  // keep their order by their index, as a stable sort keeps it.
  struct Place {
    uint64_t prefix;
    uint32_t index;
  };
  std::vector<Place> places(items.size());
  for (size_t i = 0; i < items.size(); ++i) places[i] = {order.Prefix(items[i], common), static_cast<uint32_t>(i)};
  std::sort(places.begin(), places.end(), [&](const Place& x, const Place& y) {
    if (x.prefix != y.prefix) return x.prefix < y.prefix;
    const std::string& a = items[x.index];
    const std::string& b = items[y.index];
    // Equal prefixes of texts that end within them are equal texts.
    if (a.size() >= common + 8 || b.size() >= common + 8) {
      if (order.Before(a, b, common + 8)) return true;
      if (order.Before(b, a, common + 8)) return false;
    }
    return x.index < y.index;
  });
  // Each item to its place in the list itself, one cycle of places after the other.
  for (size_t k = 0; k < places.size(); ++k) {
    if (places[k].index == k) continue;
    std::string first = std::move(items[k]);
    size_t to = k;
    for (;;) {
      const size_t from = places[to].index;
      places[to].index = static_cast<uint32_t>(to);
      if (from == k) {
        items[to] = std::move(first);
        break;
      }
      items[to] = std::move(items[from]);
      to = from;
    }
  }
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
  for (const auto& [number, stem] : sltModels) {
    const std::string mmm = ThreeDigits(number);
    std::string item;
    item.reserve(stem.size() + 1 + mmm.size());
    item.append(stem).append(1, '|').append(mmm);
    out.found.push_back(std::move(item));
  }
  SortAsListBox(out.found);

  // Models sharing a stem are adjacent in the sorted list: count them up, start again at a new stem.
  std::string longA, longB;
  const std::string none;
  int counter = 1;
  out.numbered.reserve(out.found.size());
  for (size_t j = 0; j < out.found.size(); ++j) {
    const std::string& a = out.found[j];
    const std::string& b = j + 1 < out.found.size() ? out.found[j + 1] : none;
    const std::string ddd = ThreeDigits(counter);
    std::string item;
    item.reserve(a.size() + 1 + ddd.size());
    item.append(a).append(1, '|').append(ddd);
    out.numbered.push_back(std::move(item));
    counter = EqualsNoCase(Piece(a, 0, longA), Piece(b, 0, longB)) ? counter + 1 : 1;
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
