// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ValueFormView.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "runtime/Conversions.h"

namespace vpm {

namespace {

const ctl::FormDesign& DesignOf(const std::string& form) {
  const ctl::FormDesign* design = ctl::FindFormDesign(form);
  if (!design) throw std::logic_error("there is no form " + form);
  return *design;
}

}  // namespace

ValueFormView::ValueFormView(const std::string& formName) : form_(formName) {
  for (const ctl::ControlDesign& c : DesignOf(formName).controls) controls_.try_emplace(c.name);
}

void ValueFormView::ApplyDesign() {
  for (const ctl::ControlDesign& d : DesignOf(form_).controls) {
    Control& c = controls_.at(d.name);
    c.enabled = d.enabled;
    c.visible = d.visible;
    c.value = d.value;
    c.caption = d.caption;
    c.text = d.text;
    c.items.assign(d.items.begin(), d.items.end());
    c.listIndex = d.listIndex;
    c.sorted = d.sorted;
    c.cells.assign(static_cast<size_t>(d.gridRows), std::vector<std::string>(static_cast<size_t>(d.gridCols)));
    c.widthTwips = d.widthTwips;
    c.interval = d.interval;
  }
}

ValueFormView::Control& ValueFormView::At(const std::string& c) {
  auto it = controls_.find(c);
  if (it == controls_.end()) throw std::logic_error(form_ + " has no control " + c);
  return it->second;
}

const ValueFormView::Control& ValueFormView::Get(const std::string& c) const {
  auto it = controls_.find(c);
  if (it == controls_.end()) throw std::logic_error(form_ + " has no control " + c);
  return it->second;
}

void ValueFormView::SetEnabled(const std::string& c, bool e) {
  Control& ctl = At(c);
  if (e && !ctl.enabled) ctl.elapsed = 0;  // a timer enabled again counts afresh
  ctl.enabled = e;
}

std::map<std::string, int64_t> ValueFormView::DueTimers() const {
  std::map<std::string, int64_t> due;
  for (const auto& [name, ctl] : controls_)
    if (ctl.interval > 0 && ctl.enabled) due[name] = std::max<int64_t>(0, ctl.interval - ctl.elapsed);
  return due;
}

void ValueFormView::CountTimers(int64_t ms) {
  for (auto& [name, ctl] : controls_)
    if (ctl.interval > 0 && ctl.enabled) ctl.elapsed += ms;
}

void ValueFormView::RaiseTimer(const std::string& c) {
  At(c).elapsed = 0;
  Changed(c);
}

void ValueFormView::SetValue(const std::string& c, int v) {
  Control& ctl = At(c);
  if (ctl.value == v) return;
  ctl.value = v;
  Changed(c);
}

void ValueFormView::SetText(const std::string& c, const std::string& t) {
  Control& ctl = At(c);
  if (ctl.text == t) return;
  ctl.text = t;
  Changed(c);
}

void ValueFormView::ClearList(const std::string& c) {
  Control& ctl = At(c);
  ctl.items.clear();
  ctl.listIndex = -1;
}

void ValueFormView::AddItem(const std::string& c, const std::string& item) {
  Control& ctl = At(c);
  if (!ctl.sorted) {
    ctl.items.push_back(item);
    return;
  }
  auto pos = std::upper_bound(ctl.items.begin(), ctl.items.end(), item, ListSortsBefore);
  ctl.items.insert(pos, item);
}

void ValueFormView::SetList(const std::string& c, std::vector<std::string> items) {
  Control& ctl = At(c);
  if (ctl.sorted) {
    FormView::SetList(c, std::move(items));
    return;
  }
  // An unsorted list takes the items as they come: they become its items as they are.
  ctl.items = std::move(items);
  ctl.listIndex = -1;
}

void ValueFormView::RemoveItem(const std::string& c, int index) {
  Control& ctl = At(c);
  if (index >= 0 && index < static_cast<int>(ctl.items.size())) ctl.items.erase(ctl.items.begin() + index);
}

std::string ValueFormView::ListItem(const std::string& c, int index) const {
  const Control& ctl = Get(c);
  return index >= 0 && index < static_cast<int>(ctl.items.size()) ? ctl.items[static_cast<size_t>(index)] : "";
}

void ValueFormView::SetListIndex(const std::string& c, int index) {
  Control& ctl = At(c);
  if (ctl.listIndex == index) return;
  ctl.listIndex = index;
  Changed(c);
}

void ValueFormView::ClearGrid(const std::string& c) {
  for (auto& row : At(c).cells)
    for (auto& cell : row) cell.clear();
}

void ValueFormView::SetGridRows(const std::string& c, int rows) {
  At(c).cells.resize(static_cast<size_t>(std::max(rows, 0)));
}

std::string ValueFormView::GridText(const std::string& c, int row, int col) const {
  const Control& ctl = Get(c);
  if (row < 0 || col < 0 || row >= static_cast<int>(ctl.cells.size())) return "";
  const auto& cells = ctl.cells[static_cast<size_t>(row)];
  return col < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(col)] : "";
}

void ValueFormView::SetGridText(const std::string& c, int row, int col, const std::string& text) {
  Control& ctl = At(c);
  if (row < 0 || col < 0 || row >= static_cast<int>(ctl.cells.size())) return;
  auto& cells = ctl.cells[static_cast<size_t>(row)];
  if (col >= static_cast<int>(cells.size())) cells.resize(static_cast<size_t>(col) + 1);
  cells[static_cast<size_t>(col)] = text;
}

int ValueFormView::GridColWidth(const std::string& c, int col) const {
  const Control& ctl = Get(c);
  return col >= 0 && col < static_cast<int>(ctl.colWidths.size()) ? ctl.colWidths[static_cast<size_t>(col)] : 0;
}

void ValueFormView::SetGridColWidth(const std::string& c, int col, int twips) {
  Control& ctl = At(c);
  if (col < 0) return;
  if (col >= static_cast<int>(ctl.colWidths.size())) ctl.colWidths.resize(static_cast<size_t>(col) + 1);
  ctl.colWidths[static_cast<size_t>(col)] = twips;
}

}  // namespace vpm
