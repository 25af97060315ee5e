// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A host made of plain-value forms (ValueFormView): the headless command and the tests drive the
// core's handlers through it. It has the program's windows (forms::k...) and no others: asking
// for a form there is none of throws std::logic_error.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/Host.h"
#include "shell/ValueFormView.h"

namespace vpm {

struct AppState;

class ValueHost : public Host {
 public:
  ValueFormView& Form(const std::string& formName) override;
  /// Routes every form's events to the program's handlers for this state, as the real program does.
  void Wire(AppState& state);
  /// Records the window as shown and runs the scripted reaction for it (if any), which stands
  /// for what the user does in it; the window counts as hidden afterwards.
  void ShowModal(const std::string& formName) override;
  void Load(const std::string& formName) override { loaded.push_back(formName); }
  void Show(const std::string& formName) override { Form(formName).SetVisible(formName, true); }
  void Hide(const std::string& formName) override { Form(formName).SetVisible(formName, false); }
  /// Answers from the queue of file answers ("" = cancel); an empty queue cancels.
  std::string AskFile(const FileDialogRequest& request) override;
  void ShutDown() override { shutDown_ = true; }
  bool ShuttingDown() const override { return shutDown_; }
  /// Counts the calls (doEventsCalls) and runs onDoEvents, which stands for what happens meanwhile.
  void DoEvents() override {
    ++doEventsCalls;
    if (onDoEvents) onDoEvents();
  }

  bool Interactive() const override { return interactive; }
  /// Records the prefixes offered (prefixChoices) and answers from the queue (nullopt = cancel);
  /// an empty queue cancels.
  std::optional<WinePrefixPick> ChooseWinePrefix(const std::vector<platform::WinePrefixInfo>& found,
                                                 const std::string& current) override {
    prefixChoices.push_back(found);
    (void)current;
    if (prefixAnswers.empty()) return std::nullopt;
    auto answer = prefixAnswers.front();
    prefixAnswers.pop_front();
    return answer;
  }

  /// Lets `ms` milliseconds of the timers' time pass: every enabled timer of every window raises
  /// its event each time its interval has been counted, earliest first (by window and timer name
  /// when two fall due together), as the window timers of a running program would.
  void AdvanceTime(int64_t ms);
  /// True while any window has an enabled timer.
  bool TimersRunning() const;

  /// What the user does while a window is shown modally.
  std::map<std::string, std::function<void(ValueFormView&)>> onShow;
  /// Whether the host counts as answered by a person (offers that only a person can take).
  bool interactive = false;
  /// Answers of the Wine prefix chooser, first first, and what each showing offered.
  std::deque<std::optional<WinePrefixPick>> prefixAnswers;
  std::vector<std::vector<platform::WinePrefixInfo>> prefixChoices;
  /// Answers of the file dialog, first first.
  std::deque<std::string> fileAnswers;
  /// Every file dialog request, in order.
  std::vector<FileDialogRequest> fileRequests;
  /// Every window loaded, in order.
  std::vector<std::string> loaded;
  /// Every window shown modally, in order.
  std::vector<std::string> shown;
  /// How often DoEvents was called, and what happens during each call.
  int doEventsCalls = 0;
  std::function<void()> onDoEvents;

 private:
  std::map<std::string, ValueFormView> forms_;
  AppState* state_ = nullptr;
  bool shutDown_ = false;
};

}  // namespace vpm
