// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ValueHost.h"

#include "app/AppState.h"
#include "runtime/OutsideWaits.h"
#include "shell/Events.h"

namespace vpm {

ValueFormView& ValueHost::Form(const std::string& formName) {
  auto [it, created] = forms_.try_emplace(formName, formName);
  if (created && state_) {
    it->second.onChange = [this, formName](const std::string& c) { DispatchEvent(*state_, *this, formName, c); };
    it->second.onLostFocus = [this, formName](const std::string& c) { DispatchLostFocus(*state_, *this, formName, c); };
    it->second.onDblClick = [this, formName](const std::string& c) { DispatchDblClick(*state_, *this, formName, c); };
  }
  return it->second;
}

void ValueHost::Wire(AppState& state) {
  state_ = &state;
  for (auto& [name, form] : forms_) {
    const std::string formName = name;
    form.onChange = [this, formName](const std::string& c) { DispatchEvent(*state_, *this, formName, c); };
    form.onLostFocus = [this, formName](const std::string& c) { DispatchLostFocus(*state_, *this, formName, c); };
    form.onDblClick = [this, formName](const std::string& c) { DispatchDblClick(*state_, *this, formName, c); };
  }
}

void ValueHost::ShowModal(const std::string& formName) {
  const OutsideWait waiting;  // a modal window waits on the user, as the real one does
  shown.push_back(formName);
  ValueFormView& f = Form(formName);
  f.SetVisible(formName, true);
  auto it = onShow.find(formName);
  if (it != onShow.end() && it->second) it->second(f);
  f.SetVisible(formName, false);
}

void ValueHost::AdvanceTime(int64_t ms) {
  while (ms >= 0) {
    // The timer that falls due first within the remaining time.
    std::string form, timer;
    int64_t wait = ms + 1;
    for (auto& [formName, f] : forms_)
      for (const auto& [name, due] : f.DueTimers())
        if (due < wait) {
          wait = due;
          form = formName;
          timer = name;
        }
    if (form.empty()) break;
    for (auto& [formName, f] : forms_) f.CountTimers(wait);
    ms -= wait;
    forms_.at(form).RaiseTimer(timer);
  }
  if (ms > 0)
    for (auto& [formName, f] : forms_) f.CountTimers(ms);
}

bool ValueHost::TimersRunning() const {
  for (const auto& [formName, f] : forms_)
    if (!f.DueTimers().empty()) return true;
  return false;
}

std::string ValueHost::AskFile(const FileDialogRequest& request) {
  const OutsideWait waiting;
  fileRequests.push_back(request);
  if (fileAnswers.empty()) return "";
  std::string answer = fileAnswers.front();
  fileAnswers.pop_front();
  return answer;
}

}  // namespace vpm
