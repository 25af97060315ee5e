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
    return ButtonAnswer(message.buttons, message.defaultButton);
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

MsgAnswer ButtonAnswer(MsgButtons buttons, int index) {
  static const std::vector<MsgAnswer> kOK{MsgAnswer::OK}, kOKCancel{MsgAnswer::OK, MsgAnswer::Cancel},
      kYesNo{MsgAnswer::Yes, MsgAnswer::No}, kYesNoCancel{MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel},
      kRetryCancel{MsgAnswer::Retry, MsgAnswer::Cancel},
      kAbortRetryIgnore{MsgAnswer::Abort, MsgAnswer::Retry, MsgAnswer::Ignore};
  const std::vector<MsgAnswer>* order = &kOK;
  switch (buttons) {
    case MsgButtons::OK:
      order = &kOK;
      break;
    case MsgButtons::OKCancel:
      order = &kOKCancel;
      break;
    case MsgButtons::YesNo:
      order = &kYesNo;
      break;
    case MsgButtons::YesNoCancel:
      order = &kYesNoCancel;
      break;
    case MsgButtons::RetryCancel:
      order = &kRetryCancel;
      break;
    case MsgButtons::AbortRetryIgnore:
      order = &kAbortRetryIgnore;
      break;
  }
  return index >= 0 && static_cast<size_t>(index) < order->size() ? (*order)[static_cast<size_t>(index)]
                                                                  : order->front();
}

MsgAnswer MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, std::optional<std::string> title) {
  Message m;
  m.text = text;
  m.buttons = buttons;
  m.icon = icon;
  m.title = std::move(title);
  return MsgBox(m);
}

MsgAnswer MsgBox(const Message& m) {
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
  return ButtonAnswer(message.buttons, message.defaultButton);
}

std::vector<std::string> MessageRecorder::Texts() const {
  std::vector<std::string> out;
  out.reserve(messages.size());
  for (const auto& m : messages) out.push_back(m.text);
  return out;
}

}  // namespace vpm
