// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window made of plain values, which the headless command and the tests run the program's
// handlers on. It holds the controls its form defines (the names generated from the form's .ui
// file), each enabled and visible with value 0 and empty texts until ApplyDesign gives them the
// form's design-time state; `Declare` sets one control's state. A name the form does not define
// throws std::logic_error naming the form and the control, whether it is read or set.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/FormView.h"
#include "app/Host.h"
#include "controls/FormDesigns.h"

namespace vpm {

class ValueFormView : public FormView {
 public:
  struct Control {
    bool enabled = true;
    bool visible = true;
    int value = 0;
    std::string text;
    std::string caption;
    uint32_t backColor = 0;
    std::vector<std::string> items;
    int listIndex = -1;
    bool sorted = false;
    std::vector<std::vector<std::string>> cells;  ///< grid rows of cells
    std::vector<int> colWidths;                   ///< grid column widths, twips
    int widthTwips = 0;                           ///< the grid's own width
    int interval = 0;                             ///< a timer's interval in ms (0: not a timer, or never ticks)
    int64_t elapsed = 0;                          ///< ms a timer has counted since it was enabled or last raised
  };

  /// The window of that form (forms::k...); throws std::logic_error when there is no such form.
  explicit ValueFormView(const std::string& formName);
  /// The form's name.
  const std::string& Name() const { return form_; }
  /// Gives every control the state the form's .ui file declares, without raising events.
  void ApplyDesign();
  /// Sets a control's design-time state without raising events.
  Control& Declare(const std::string& name) { return At(name); }
  /// Whether the form defines a control of that name.
  bool Has(const std::string& name) const { return controls_.count(name) != 0; }

  bool Enabled(const std::string& c) const override { return Get(c).enabled; }
  void SetEnabled(const std::string& c, bool e) override;
  bool Visible(const std::string& c) const override { return Get(c).visible; }
  void SetVisible(const std::string& c, bool v) override { At(c).visible = v; }
  int Value(const std::string& c) const override { return Get(c).value; }
  void SetValue(const std::string& c, int v) override;
  std::string Text(const std::string& c) const override { return Get(c).text; }
  void SetText(const std::string& c, const std::string& t) override;
  std::string Caption(const std::string& c) const override { return Get(c).caption; }
  void SetCaption(const std::string& c, const std::string& t) override { At(c).caption = t; }
  uint32_t BackColor(const std::string& c) const override { return Get(c).backColor; }
  void SetBackColor(const std::string& c, uint32_t rgb) override { At(c).backColor = rgb; }
  void ClearList(const std::string& c) override;
  void AddItem(const std::string& c, const std::string& item) override;
  void SetList(const std::string& c, std::vector<std::string> items) override;
  void RemoveItem(const std::string& c, int index) override;
  int ListCount(const std::string& c) const override { return static_cast<int>(Get(c).items.size()); }
  std::string ListItem(const std::string& c, int index) const override;
  int ListIndex(const std::string& c) const override { return Get(c).listIndex; }
  void SetListIndex(const std::string& c, int index) override;
  void ClearGrid(const std::string& c) override;
  int GridRows(const std::string& c) const override { return static_cast<int>(Get(c).cells.size()); }
  void SetGridRows(const std::string& c, int rows) override;
  std::string GridText(const std::string& c, int row, int col) const override;
  void SetGridText(const std::string& c, int row, int col, const std::string& text) override;
  int GridColWidth(const std::string& c, int col) const override;
  void SetGridColWidth(const std::string& c, int col, int twips) override;
  int GridWidthTwips(const std::string& c) const override { return Get(c).widthTwips; }
  int HeightTwips() const override { return height_; }
  void SetHeightTwips(int twips) override { height_ = twips; }
  void SetBusy(bool busy) override { busy_ = busy; }
  void SetTimerInterval(const std::string& c, int ms) override { At(c).interval = ms; }
  int TimerInterval(const std::string& c) const override { return Get(c).interval; }
  /// The enabled timers (interval above 0) and the ms each still has to count before its event.
  std::map<std::string, int64_t> DueTimers() const;
  /// Lets `ms` pass for every enabled timer (none reaches its event on the way).
  void CountTimers(int64_t ms);
  /// Restarts the timer's count and raises its event.
  void RaiseTimer(const std::string& c);
  bool Busy() const { return busy_; }

 private:
  Control& At(const std::string& c);
  const Control& Get(const std::string& c) const;
  void Changed(const std::string& c) {
    if (onChange) onChange(c);
  }
  std::string form_;
  std::map<std::string, Control> controls_;
  int height_ = 0;
  bool busy_ = false;
};

}  // namespace vpm
