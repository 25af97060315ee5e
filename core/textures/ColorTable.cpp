// SPDX-License-Identifier: GPL-3.0-or-later
#include "textures/ColorTable.h"

#include <algorithm>

namespace vpm::textures {
namespace {

constexpr uint32_t kUsed = 1u << 24;

size_t Slot(uint32_t key, size_t mask) {
  return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

}  // namespace

ColorTable::ColorTable() : keys_(1024, 0), values_(1024, 0), mask_(1023) {}

uint64_t& ColorTable::operator[](uint32_t key) {
  if ((size_ + 1) * 2 > keys_.size()) Grow();
  const uint32_t tagged = key | kUsed;
  for (size_t i = Slot(key, mask_);; i = (i + 1) & mask_) {
    if (keys_[i] == tagged) return values_[i];
    if (keys_[i] == 0) {
      keys_[i] = tagged;
      ++size_;
      return values_[i];
    }
  }
}

const uint64_t* ColorTable::Find(uint32_t key) const {
  const uint32_t tagged = key | kUsed;
  for (size_t i = Slot(key, mask_);; i = (i + 1) & mask_) {
    if (keys_[i] == tagged) return &values_[i];
    if (keys_[i] == 0) return nullptr;
  }
}

std::vector<std::pair<uint32_t, uint64_t>> ColorTable::Sorted() const {
  std::vector<std::pair<uint32_t, uint64_t>> out;
  out.reserve(size_);
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i]) out.emplace_back(keys_[i] & ~kUsed, values_[i]);
  std::sort(out.begin(), out.end());
  return out;
}

void ColorTable::Grow() {
  std::vector<uint32_t> oldKeys(keys_.size() * 2, 0);
  std::vector<uint64_t> oldValues(values_.size() * 2, 0);
  oldKeys.swap(keys_);
  oldValues.swap(values_);
  mask_ = keys_.size() - 1;
  for (size_t i = 0; i < oldKeys.size(); ++i) {
    if (!oldKeys[i]) continue;
    size_t j = Slot(oldKeys[i] & ~kUsed, mask_);
    while (keys_[j]) j = (j + 1) & mask_;
    keys_[j] = oldKeys[i];
    values_[j] = oldValues[i];
  }
}

}  // namespace vpm::textures
