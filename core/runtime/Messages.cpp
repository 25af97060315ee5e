// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/Messages.h"

#include <iostream>

#include "runtime/OutsideWaits.h"

namespace vpm {
namespace {

class StderrMessenger : public Messenger {
 public:
  MsgAnswer Show(const Message& message) override {
    std::cerr << message.text << '\n';
    return FirstButton(message.buttons);
  }
};

StderrMessenger gStderr;

}  // namespace

MsgAnswer FirstButton(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::OK:
    case MsgButtons::OKCancel:
      return MsgAnswer::OK;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
      return MsgAnswer::Yes;
    case MsgButtons::RetryCancel:
      return MsgAnswer::Retry;
    case MsgButtons::AbortRetryIgnore:
      return MsgAnswer::Abort;
  }
  return MsgAnswer::OK;
}

MsgAnswer MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, std::optional<std::string> title) {
  Message m{text, buttons, icon, std::move(title)};
  Messenger* installed = CurrentServices().messenger;
  Messenger* target = installed ? installed : &gStderr;
  const OutsideWait waiting;  // the user (or a test's messenger) may change any file meanwhile
  return target->Show(m);
}

MsgAnswer MessageRecorder::Show(const Message& message) {
  messages.push_back(message);
  if (onMessage) onMessage(message);
  if (!script_.empty()) {
    MsgAnswer a = script_.front();
    script_.erase(script_.begin());
    return a;
  }
  return FirstButton(message.buttons);
}

std::vector<std::string> MessageRecorder::Texts() const {
  std::vector<std::string> out;
  out.reserve(messages.size());
  for (const auto& m : messages) out.push_back(m.text);
  return out;
}

}  // namespace vpm
