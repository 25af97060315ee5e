#include "shell/FakeFormView.h"

#include <algorithm>

#include "runtime/Conversions.h"

namespace vpm {

const FakeFormView::Control& FakeFormView::Get(const std::string& c) const {
  static const Control kNone;
  auto it = controls_.find(c);
  return it == controls_.end() ? kNone : it->second;
}

void FakeFormView::SetEnabled(const std::string& c, bool e) {
  Control& ctl = controls_[c];
  if (e && !ctl.enabled) ctl.elapsed = 0;  // a timer enabled again counts afresh
  ctl.enabled = e;
}

std::map<std::string, int64_t> FakeFormView::DueTimers() const {
  std::map<std::string, int64_t> due;
  for (const auto& [name, ctl] : controls_)
    if (ctl.interval > 0 && ctl.enabled) due[name] = std::max<int64_t>(0, ctl.interval - ctl.elapsed);
  return due;
}

void FakeFormView::CountTimers(int64_t ms) {
  for (auto& [name, ctl] : controls_)
    if (ctl.interval > 0 && ctl.enabled) ctl.elapsed += ms;
}

void FakeFormView::RaiseTimer(const std::string& c) {
  controls_[c].elapsed = 0;
  Changed(c);
}

void FakeFormView::SetValue(const std::string& c, int v) {
  Control& ctl = controls_[c];
  if (ctl.value == v) return;
  ctl.value = v;
  Changed(c);
}

void FakeFormView::SetText(const std::string& c, const std::string& t) {
  Control& ctl = controls_[c];
  if (ctl.text == t) return;
  ctl.text = t;
  Changed(c);
}

void FakeFormView::ClearList(const std::string& c) {
  Control& ctl = controls_[c];
  ctl.items.clear();
  ctl.listIndex = -1;
}

void FakeFormView::AddItem(const std::string& c, const std::string& item) {
  Control& ctl = controls_[c];
  if (!ctl.sorted) {
    ctl.items.push_back(item);
    return;
  }
  auto pos = std::upper_bound(ctl.items.begin(), ctl.items.end(), item, ListSortsBefore);
  ctl.items.insert(pos, item);
}

void FakeFormView::RemoveItem(const std::string& c, int index) {
  Control& ctl = controls_[c];
  if (index >= 0 && index < static_cast<int>(ctl.items.size())) ctl.items.erase(ctl.items.begin() + index);
}

std::string FakeFormView::ListItem(const std::string& c, int index) const {
  const Control& ctl = Get(c);
  return index >= 0 && index < static_cast<int>(ctl.items.size()) ? ctl.items[static_cast<size_t>(index)] : "";
}

void FakeFormView::SetListIndex(const std::string& c, int index) {
  Control& ctl = controls_[c];
  if (ctl.listIndex == index) return;
  ctl.listIndex = index;
  Changed(c);
}

void FakeFormView::ClearGrid(const std::string& c) {
  for (auto& row : controls_[c].cells)
    for (auto& cell : row) cell.clear();
}

void FakeFormView::SetGridRows(const std::string& c, int rows) {
  controls_[c].cells.resize(static_cast<size_t>(std::max(rows, 0)));
}

std::string FakeFormView::GridText(const std::string& c, int row, int col) const {
  const Control& ctl = Get(c);
  if (row < 0 || col < 0 || row >= static_cast<int>(ctl.cells.size())) return "";
  const auto& cells = ctl.cells[static_cast<size_t>(row)];
  return col < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(col)] : "";
}

void FakeFormView::SetGridText(const std::string& c, int row, int col, const std::string& text) {
  Control& ctl = controls_[c];
  if (row < 0 || col < 0 || row >= static_cast<int>(ctl.cells.size())) return;
  auto& cells = ctl.cells[static_cast<size_t>(row)];
  if (col >= static_cast<int>(cells.size())) cells.resize(static_cast<size_t>(col) + 1);
  cells[static_cast<size_t>(col)] = text;
}

int FakeFormView::GridColWidth(const std::string& c, int col) const {
  const Control& ctl = Get(c);
  return col >= 0 && col < static_cast<int>(ctl.colWidths.size()) ? ctl.colWidths[static_cast<size_t>(col)] : 0;
}

void FakeFormView::SetGridColWidth(const std::string& c, int col, int twips) {
  Control& ctl = controls_[c];
  if (col < 0) return;
  if (col >= static_cast<int>(ctl.colWidths.size())) ctl.colWidths.resize(static_cast<size_t>(col) + 1);
  ctl.colWidths[static_cast<size_t>(col)] = twips;
}

}  // namespace vpm
