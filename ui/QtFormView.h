// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The core's view of a Qt form: controls found by objectName (the names the core uses), their
// properties read and set in the Windows code page, and their change signals forwarded to
// FormView::onChange so the core's handlers run.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "app/FormView.h"

namespace vpm::ui {

class QtFormView : public QObject, public vpm::FormView {
  Q_OBJECT
 public:
  /// Watches every named child of `form` (and the form itself, under its own objectName).
  explicit QtFormView(QWidget* form);

  bool Enabled(const std::string& control) const override;
  void SetEnabled(const std::string& control, bool enabled) override;
  bool Visible(const std::string& control) const override;
  void SetVisible(const std::string& control, bool visible) override;
  int Value(const std::string& control) const override;
  void SetValue(const std::string& control, int value) override;
  std::string Text(const std::string& control) const override;
  void SetText(const std::string& control, const std::string& text) override;
  std::string Caption(const std::string& control) const override;
  void SetCaption(const std::string& control, const std::string& caption) override;
  uint32_t BackColor(const std::string& control) const override;
  void SetBackColor(const std::string& control, uint32_t rgb) override;
  void ClearList(const std::string& control) override;
  void AddItem(const std::string& control, const std::string& item) override;
  void SetList(const std::string& control, std::vector<std::string> items) override;
  void RemoveItem(const std::string& control, int index) override;
  int ListCount(const std::string& control) const override;
  std::string ListItem(const std::string& control, int index) const override;
  int ListIndex(const std::string& control) const override;
  void SetListIndex(const std::string& control, int index) override;
  void ClearGrid(const std::string& control) override;
  int GridRows(const std::string& control) const override;
  void SetGridRows(const std::string& control, int rows) override;
  std::string GridText(const std::string& control, int row, int col) const override;
  void SetGridText(const std::string& control, int row, int col, const std::string& text) override;
  int GridColWidth(const std::string& control, int col) const override;
  void SetGridColWidth(const std::string& control, int col, int twips) override;
  int GridWidthTwips(const std::string& control) const override;
  int HeightTwips() const override;
  void SetHeightTwips(int twips) override;
  void SetBusy(bool busy) override;
  void SetTimerInterval(const std::string& timer, int milliseconds) override;
  int TimerInterval(const std::string& timer) const override;

  /// The widget of a control; aborts with a clear message when the form has no such control.
  QWidget* Widget(const std::string& control) const;

 private:
  void Connect(QWidget* w);
  /// The form's timer of that name, or nullptr.
  QTimer* Timer(const std::string& name) const;
  int FrameHeight() const;
  QPointer<QWidget> form_;
};

/// Twips per pixel at 96 dpi.
inline constexpr int kTwipsPerPixel = 15;
/// Caption and borders of the classic fixed-size window, in pixels (375 twips).
inline constexpr int kClassicFrameHeight = 25;

}  // namespace vpm::ui
