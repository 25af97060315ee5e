// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way the core talks to the user: message boxes and questions. The window installs a
// Messenger that shows a real box; tests and the headless commands install a recorder (the
// messenger is one of the program's Services).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Services.h"

namespace vpm {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgAnswer { OK, Cancel, Yes, No, Retry, Abort, Ignore };

/// One message box: text (Windows-1252 bytes), buttons, icon and title. No title means the
/// application's default title (the program's file name), as the classic runtime shows it.
struct Message {
  std::string text;
  MsgButtons buttons = MsgButtons::OK;
  MsgIcon icon = MsgIcon::None;
  std::optional<std::string> title;
  /// The button Enter chooses: 0 the first, 1 the second, 2 the third (the classic runtime's
  /// default-button flags).
  int defaultButton = 0;
};

/// Shows a message and returns the button the user chose.
class Messenger {
 public:
  virtual ~Messenger() = default;
  virtual MsgAnswer Show(const Message& message) = 0;
};

/// Shows a message through the messenger of the services in effect: the runtime's MsgBox.
MsgAnswer MsgBox(const std::string& text, MsgButtons buttons = MsgButtons::OK, MsgIcon icon = MsgIcon::None,
                 std::optional<std::string> title = std::nullopt);

/// Shows a message whose fields the caller has filled (a question with another default button).
MsgAnswer MsgBox(const Message& message);

/// The answer a box gives when nobody is there to choose: its first button.
MsgAnswer FirstButton(MsgButtons buttons);

/// The answer of the box's button number `index` (0 the first); the first button when the box
/// has no such button.
MsgAnswer ButtonAnswer(MsgButtons buttons, int index);

/// Keeps every message shown and answers from a script (first scripted answer first); when the
/// script is empty it answers with the box's default button, as Enter would. Used by tests and headless commands.
class MessageRecorder : public Messenger {
 public:
  MsgAnswer Show(const Message& message) override;
  /// Queues the answer for the next question.
  void Answer(MsgAnswer answer) { script_.push_back(answer); }
  /// Called for every message after it is recorded (a headless command prints them).
  std::function<void(const Message&)> onMessage;
  std::vector<Message> messages;
  /// The texts of every message shown, in order.
  std::vector<std::string> Texts() const;

 private:
  std::vector<MsgAnswer> script_;
};

/// Installs the services in effect with another messenger for the lifetime of the object (a
/// short form of ScopedServices for the many places that replace only the messenger).
class ScopedMessenger {
 public:
  explicit ScopedMessenger(Messenger* m) { services_->messenger = m; }

 private:
  ScopedServices services_;
};

}  // namespace vpm
