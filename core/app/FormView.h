// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the core sees a window: its controls by name (the names the forms give their widgets) and
// the properties the program reads and sets. The Qt forms implement it over their widgets; the
// core's own ValueFormView implements it over plain values, for tests and headless runs.
// Setting a value or a text that differs from the current one raises the control's change event,
// as the classic controls do, so handlers run the same way in both.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vpm {

/// An RGB colour as the classic controls hold it: red in the low byte.
constexpr uint32_t RGB(int r, int g, int b) {
  return static_cast<uint32_t>(r & 0xFF) | static_cast<uint32_t>(g & 0xFF) << 8 | static_cast<uint32_t>(b & 0xFF) << 16;
}

class FormView {
 public:
  virtual ~FormView() = default;

  virtual bool Enabled(const std::string& control) const = 0;
  virtual void SetEnabled(const std::string& control, bool enabled) = 0;
  virtual bool Visible(const std::string& control) const = 0;
  virtual void SetVisible(const std::string& control, bool visible) = 0;

  /// Check box (0 unticked, 1 ticked, 2 greyed), slider and scroll bar value.
  virtual int Value(const std::string& control) const = 0;
  virtual void SetValue(const std::string& control, int value) = 0;

  /// Text of a text box, masked edit box or combo box.
  virtual std::string Text(const std::string& control) const = 0;
  virtual void SetText(const std::string& control, const std::string& text) = 0;

  /// Caption of a label, button, check box, frame or of the form itself (its own name).
  virtual std::string Caption(const std::string& control) const = 0;
  virtual void SetCaption(const std::string& control, const std::string& caption) = 0;

  /// Background colour of a label (the colour swatches).
  virtual uint32_t BackColor(const std::string& control) const = 0;
  virtual void SetBackColor(const std::string& control, uint32_t rgb) = 0;

  /// List box, file list box and combo box items. A sorted list keeps its items in ascending
  /// order without regard to case; AddItem puts a new item in its place.
  virtual void ClearList(const std::string& control) = 0;
  virtual void AddItem(const std::string& control, const std::string& item) = 0;
  virtual void RemoveItem(const std::string& control, int index) = 0;
  virtual int ListCount(const std::string& control) const = 0;
  virtual std::string ListItem(const std::string& control, int index) const = 0;
  virtual int ListIndex(const std::string& control) const = 0;
  /// Replaces a list's items by these, as ClearList and then AddItem of each item in turn do.
  virtual void SetList(const std::string& control, std::vector<std::string> items) {
    ClearList(control);
    for (const std::string& item : items) AddItem(control, item);
  }
  virtual void SetListIndex(const std::string& control, int index) = 0;

  /// Grid (the restore dialog's file grid): row count, cell texts, column widths and the grid's
  /// own width, both in twips. ClearGrid empties every cell and keeps the rows; SetGridRows
  /// keeps the texts of the rows that remain. A cell outside the grid reads "".
  virtual void ClearGrid(const std::string& control) = 0;
  virtual int GridRows(const std::string& control) const = 0;
  virtual void SetGridRows(const std::string& control, int rows) = 0;
  virtual std::string GridText(const std::string& control, int row, int col) const = 0;
  virtual void SetGridText(const std::string& control, int row, int col, const std::string& text) = 0;
  virtual int GridColWidth(const std::string& control, int col) const = 0;
  virtual void SetGridColWidth(const std::string& control, int col, int twips) = 0;
  virtual int GridWidthTwips(const std::string& control) const = 0;

  /// Height of the form in twips.
  virtual int HeightTwips() const = 0;
  virtual void SetHeightTwips(int twips) = 0;

  /// Wait cursor on (busy) or off.
  virtual void SetBusy(bool busy) = 0;

  /// Timer controls: while enabled (SetEnabled/Enabled under the timer's name) a timer raises its
  /// event (onChange with its name) every interval; enabling a stopped timer starts its count
  /// afresh, and a timer's event never interrupts a running handler.
  virtual void SetTimerInterval(const std::string& timer, int milliseconds) = 0;
  virtual int TimerInterval(const std::string& timer) const = 0;

  /// Called with the control's name after its value, text or list index changed, and after a
  /// button's click (see Click). The window's owner dispatches to the handlers.
  std::function<void(const std::string& control)> onChange;

  /// Called with the control's name when it loses the keyboard focus.
  std::function<void(const std::string& control)> onLostFocus;

  /// Called with the control's name when it is double-clicked (list boxes, file list boxes).
  std::function<void(const std::string& control)> onDblClick;

  /// Raises the control's click event, as pressing the button would.
  void Click(const std::string& control) {
    if (onChange) onChange(control);
  }
  /// Raises the control's double-click event, as double-clicking it would.
  void DblClick(const std::string& control) {
    if (onDblClick) onDblClick(control);
  }
};

/// Ascending, case-insensitive order of sorted list boxes, as a Windows sorted list box orders
/// them: signs before digits before letters ("Rock|001" < "Rock_B|003" < "RockA|002"; the "|" that
/// parts an item's fields first, so items order by their first field). True when a sorts before b.
bool ListSortsBefore(const std::string& a, const std::string& b);

/// The key ListSortsBefore compares, for sorting many items: a before b exactly when
/// ListSortKey(a) < ListSortKey(b).
std::u16string ListSortKey(const std::string& text);

}  // namespace vpm
