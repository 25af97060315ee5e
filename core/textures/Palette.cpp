// SPDX-License-Identifier: GPL-3.0-or-later
#include "textures/Palette.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vpm::textures {
namespace {

struct Weighted {
  Rgb color;
  uint64_t count;
};

int Channel(const Rgb& c, int axis) {
  return axis == 0 ? c.r : axis == 1 ? c.g : c.b;
}

// A box of the median cut: a range of the colour list with its bounds.
struct Box {
  size_t begin, end;
  uint64_t weight = 0;
  std::array<int, 3> lo{255, 255, 255}, hi{0, 0, 0};

  int LongestAxis() const {
    int axis = 0;
    for (int a = 1; a < 3; ++a)
      if (hi[a] - lo[a] > hi[axis] - lo[axis]) axis = a;
    return axis;
  }
  int Range() const {
    int a = LongestAxis();
    return hi[a] - lo[a];
  }
};

Box MakeBox(const std::vector<Weighted>& colors, size_t begin, size_t end) {
  Box box{begin, end};
  for (size_t i = begin; i < end; ++i) {
    box.weight += colors[i].count;
    for (int a = 0; a < 3; ++a) {
      box.lo[a] = std::min(box.lo[a], Channel(colors[i].color, a));
      box.hi[a] = std::max(box.hi[a], Channel(colors[i].color, a));
    }
  }
  return box;
}

uint8_t RoundedMean(double sum, double weight) {
  return static_cast<uint8_t>(std::clamp(std::lround(sum / weight), 0L, 255L));
}

Rgb Mean(const std::vector<Weighted>& colors, const Box& box) {
  double s[3] = {0, 0, 0}, w = 0;
  for (size_t i = box.begin; i < box.end; ++i) {
    double n = static_cast<double>(colors[i].count);
    s[0] += n * colors[i].color.r;
    s[1] += n * colors[i].color.g;
    s[2] += n * colors[i].color.b;
    w += n;
  }
  return {RoundedMean(s[0], w), RoundedMean(s[1], w), RoundedMean(s[2], w)};
}

// Orders colours [begin, end) by one channel, keeping the order of colours with equal values
// (a counting sort: one pass to count, one to place).
void SortByChannel(std::vector<Weighted>& colors, size_t begin, size_t end, int axis, std::vector<Weighted>& scratch) {
  std::array<size_t, 257> start{};
  for (size_t i = begin; i < end; ++i) ++start[static_cast<size_t>(Channel(colors[i].color, axis)) + 1];
  for (size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
  for (size_t i = begin; i < end; ++i)
    scratch[begin + start[static_cast<size_t>(Channel(colors[i].color, axis))]++] = colors[i];
  std::copy(scratch.begin() + static_cast<std::ptrdiff_t>(begin), scratch.begin() + static_cast<std::ptrdiff_t>(end),
            colors.begin() + static_cast<std::ptrdiff_t>(begin));
}

int Distance(const Rgb& a, const Rgb& b) {
  int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

}  // namespace

void ColorHistogram::Add(const Image& image) {
  // Neighbouring pixels often repeat: count runs of one colour with one table access.
  const Rgba* p = image.pixels.data();
  const Rgba* end = p + image.pixels.size();
  while (p < end) {
    const Rgba* run = p + 1;
    while (run < end && run->r == p->r && run->g == p->g && run->b == p->b) ++run;
    table_[Rgb{p->r, p->g, p->b}.Key()] += static_cast<uint64_t>(run - p);
    p = run;
  }
}

void ColorHistogram::Add(Rgb color, uint64_t count) {
  table_[color.Key()] += count;
}

std::vector<Rgb> BuildPalette(const ColorHistogram& histogram, int colors, int refinePasses) {
  colors = std::clamp(colors, 1, 256);
  std::vector<Weighted> list;
  for (const auto& [key, count] : histogram.Colors()) list.push_back({Rgb::FromKey(key), count});
  std::vector<Rgb> palette;
  if (list.size() <= static_cast<size_t>(colors)) {
    for (const auto& w : list) palette.push_back(w.color);
    return palette;
  }

  std::vector<Box> boxes{MakeBox(list, 0, list.size())};
  std::vector<Weighted> scratch(list.size());
  while (boxes.size() < static_cast<size_t>(colors)) {
    // The box to split: most pixels times the longest side; one colour alone cannot be split.
    size_t pick = boxes.size();
    double best = -1;
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].end - boxes[i].begin < 2) continue;
      double score = static_cast<double>(boxes[i].weight) * boxes[i].Range();
      if (score > best) {
        best = score;
        pick = i;
      }
    }
    if (pick == boxes.size()) break;  // cannot happen: more distinct colours than boxes
    Box box = boxes[pick];
    const int axis = box.LongestAxis();
    SortByChannel(list, box.begin, box.end, axis, scratch);
    // The left half takes the colours up to and including the weighted median.
    const uint64_t half = (box.weight + 1) / 2;
    uint64_t sum = 0;
    size_t split = box.begin;
    while (split < box.end && sum < half) sum += list[split++].count;
    split = std::clamp(split, box.begin + 1, box.end - 1);
    boxes[pick] = MakeBox(list, box.begin, split);
    boxes.push_back(MakeBox(list, split, box.end));
  }
  for (const auto& box : boxes) palette.push_back(Mean(list, box));

  // k-means passes: each entry moves to the weighted mean of the colours nearest to it.
  for (int pass = 0; pass < refinePasses; ++pass) {
    PaletteMapper mapper(palette);  // each distinct colour is looked up once: no table needed
    std::vector<std::array<double, 4>> sums(palette.size(), {0, 0, 0, 0});
    for (const auto& w : list) {
      auto& s = sums[static_cast<size_t>(mapper.Search(w.color))];
      double n = static_cast<double>(w.count);
      s[0] += n * w.color.r;
      s[1] += n * w.color.g;
      s[2] += n * w.color.b;
      s[3] += n;
    }
    for (size_t i = 0; i < palette.size(); ++i)
      if (sums[i][3] > 0)
        palette[i] = {RoundedMean(sums[i][0], sums[i][3]), RoundedMean(sums[i][1], sums[i][3]),
                      RoundedMean(sums[i][2], sums[i][3])};
  }
  return palette;
}

PaletteMapper::PaletteMapper(const std::vector<Rgb>& palette) {
  for (size_t i = 0; i < palette.size(); ++i) byRed_.push_back({palette[i], static_cast<int>(i)});
  std::sort(byRed_.begin(), byRed_.end(), [](const Entry& a, const Entry& b) {
    return a.color.r != b.color.r ? a.color.r < b.color.r : a.index < b.index;
  });
}

int PaletteMapper::Search(Rgb color) const {
  // Outwards from the entries of the same red, until the red difference alone is too far.
  const size_t n = byRed_.size();
  size_t start = static_cast<size_t>(
      std::lower_bound(byRed_.begin(), byRed_.end(), color.r, [](const Entry& e, int r) { return e.color.r < r; }) -
      byRed_.begin());
  int best = -1, bestDist = 0;
  auto consider = [&](const Entry& e) {
    int d = Distance(e.color, color);
    if (best < 0 || d < bestDist || (d == bestDist && e.index < best)) {
      best = e.index;
      bestDist = d;
    }
  };
  size_t up = start;
  size_t down = start;  // entries below `down` are still to look at
  while (up < n || down > 0) {
    if (up < n) {
      int dr = byRed_[up].color.r - color.r;
      if (best >= 0 && dr * dr > bestDist) {
        up = n;
      } else {
        consider(byRed_[up++]);
      }
    }
    if (down > 0) {
      int dr = color.r - byRed_[down - 1].color.r;
      if (best >= 0 && dr * dr > bestDist) {
        down = 0;
      } else {
        consider(byRed_[--down]);
      }
    }
  }
  return best;
}

int PaletteMapper::Map(Rgb color) {
  if (index_.empty()) {
    index_.assign(size_t{1} << 24, 0);
    known_.assign((size_t{1} << 24) / 64, 0);
  }
  const uint32_t key = color.Key();
  uint64_t& word = known_[key >> 6];
  const uint64_t bit = uint64_t{1} << (key & 63);
  if (!(word & bit)) {
    index_[key] = static_cast<uint8_t>(Search(color));
    word |= bit;
  }
  return index_[key];
}

std::vector<uint8_t> PaletteMapper::MapImage(const Image& image) {
  std::vector<uint8_t> out(image.pixels.size());
  int last = -1;
  Rgba lastColor;
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const Rgba& p = image.pixels[i];
    if (last < 0 || p.r != lastColor.r || p.g != lastColor.g || p.b != lastColor.b) {
      last = Map({p.r, p.g, p.b});
      lastColor = p;
    }
    out[i] = static_cast<uint8_t>(last);
  }
  return out;
}

}  // namespace vpm::textures
