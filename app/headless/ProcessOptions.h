// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options of `vpm process`, one row each. A row says everything about its option: its name,
// the form of its value, the main-window controls it stands for, what the value must look like
// (what those controls take) and its line of --help. Parsing, applying and the help text all read
// this one table.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/HeadlessSession.h"

namespace vpm {

/// The form of an option's value on the command line.
enum class ValueForm {
  Flag,    ///< no value: ticks `box` to `tick`
  Typed,   ///< ticks `box` to `tick`, then types the value into `typed` (several boxes: parts
           ///< separated by commas, one per box)
  OneOf,   ///< one word of `choices`: ticks `box` to the word's value
  ListOf,  ///< words of `choices` separated by commas: ticks each word's box to `tick`
};

/// What a typed box takes, as its input mask lets the user type it.
struct BoxRule {
  enum class Kind {
    NotEmpty,  ///< any text but none
    Digits,    ///< a whole number of 1 to `maxLength` digits
    Decimal,   ///< a signed decimal number of at most `maxLength` characters
  };
  Kind kind = Kind::NotEmpty;
  std::size_t maxLength = 0;
};

/// A box an option types a part of its value into.
struct TypedBox {
  const char* box;      ///< the control's name
  BoxRule rule;         ///< what the part must look like
  const char* refusal;  ///< said of a part the box does not take
};

/// A word an option takes.
struct Choice {
  const char* word;  ///< OneOf: taken as written; ListOf: compared without regard to case
  const char* box;   ///< ListOf: the control the word ticks
  int value;         ///< OneOf: the value the option's box is ticked to
};

/// One option of the command.
struct ProcessOption {
  const char* name;       ///< "--fog"
  const char* valueName;  ///< the value as --help names it ("R,G,B"); "" for a flag
  ValueForm form;
  const char* box = nullptr;  ///< the check box it ticks (all forms but ListOf)
  int tick = 0;               ///< the value it ticks its boxes to (all forms but OneOf)
  std::vector<TypedBox> typed = {};
  std::span<const Choice> choices = {};
  const char* refusal = nullptr;  ///< said of a value with the wrong number of parts, or a word not among the choices
  const char* help;               ///< its line of --help; a line break continues it on the next line
};

/// Every option, in the order --help lists them.
std::span<const ProcessOption> ProcessOptions();

/// The option of that name, or null.
const ProcessOption* FindProcessOption(std::string_view name);

/// Why the option cannot take this value; nothing when it can.
std::optional<std::string> CheckOptionValue(const ProcessOption& option, const std::string& value);

/// The boxes of the option's choices that a checked value names, in its order.
std::vector<const Choice*> ChosenWords(const ProcessOption& option, const std::string& value);

/// What the option does to the main window with a checked value, in order.
std::vector<ControlSetting> OptionSettings(const ProcessOption& option, const std::string& value);

}  // namespace vpm
