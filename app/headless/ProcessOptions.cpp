// SPDX-License-Identifier: GPL-3.0-or-later
#include "headless/ProcessOptions.h"

#include "controls/Main.h"
#include "runtime/Conversions.h"

namespace vpm {
namespace {

// The colour boxes' mask "###"; the heading and pitch boxes take five and four characters.
constexpr BoxRule kColourBox{BoxRule::Kind::Digits, 3};
constexpr BoxRule kHeadingBox{BoxRule::Kind::Decimal, 5};
constexpr BoxRule kPitchBox{BoxRule::Kind::Decimal, 4};
constexpr BoxRule kAnyText{BoxRule::Kind::NotEmpty, 0};

constexpr const char* kEachColour = "each colour box takes a whole number of up to three digits";

constexpr Choice kCrowd[] = {{"on", nullptr, 1}, {"off", nullptr, 0}};

// The project files' read-only boxes, named by the files' extensions.
constexpr Choice kReadOnlyBoxes[] = {{"prj", ctl::Main::chkPRJfileReadOnly, 0},
                                     {"ini", ctl::Main::chkINIfileReadOnly, 0},
                                     {"scn", ctl::Main::chkSCNfileReadOnly, 0},
                                     {"tdf", ctl::Main::chkTDFfileReadOnly, 0},
                                     {"trn", ctl::Main::chkTRNfileReadOnly, 0}};
constexpr const char* kNameFiles = "name the files among prj, ini, scn, tdf, trn, separated by commas";

// clang-format off
const std::vector<ProcessOption> kOptions = {
    {.name = "--cube", .valueName = "NAME", .form = ValueForm::Typed, .box = ctl::Main::chkAddCubeFile, .tick = 1,
     .typed = {{ctl::Main::comboCubeFile, kAnyText, "give the sky cube's file name"}},
     .help = "tick \"Add/Modify Sky Cube\" and set the sky cube to NAME"},
    {.name = "--fog", .valueName = "R,G,B", .form = ValueForm::Typed, .box = ctl::Main::chkModifyFogColor, .tick = 1,
     .typed = {{ctl::Main::mskColorRGB_Red, kColourBox, kEachColour},
               {ctl::Main::mskColorRGB_Green, kColourBox, kEachColour},
               {ctl::Main::mskColorRGB_Blue, kColourBox, kEachColour}},
     .refusal = "give three numbers R,G,B",
     .help = "tick \"Modify Fog Color\" and type the three fog values"},
    {.name = "--ambient", .valueName = "V", .form = ValueForm::Typed, .box = ctl::Main::chkModifyAmbientColor, .tick = 1,
     .typed = {{ctl::Main::mskAmbientColor, kColourBox, "the ambient box takes a whole number of up to three digits"}},
     .help = "tick \"Modify Ambient Color\" and type V"},
    {.name = "--sun-color", .valueName = "R,G,B", .form = ValueForm::Typed, .box = ctl::Main::chkModifySunColor, .tick = 1,
     .typed = {{ctl::Main::mskSunColorRGB_Red, kColourBox, kEachColour},
               {ctl::Main::mskSunColorRGB_Green, kColourBox, kEachColour},
               {ctl::Main::mskSunColorRGB_Blue, kColourBox, kEachColour}},
     .refusal = "give three numbers R,G,B",
     .help = "tick \"Modify Sun Color\" and type the three sun values"},
    {.name = "--sun", .valueName = "HEADING,PITCH", .form = ValueForm::Typed, .box = ctl::Main::chkModifySunLocation, .tick = 1,
     .typed = {{ctl::Main::mskHeading, kHeadingBox, "the heading box takes a number of up to five characters"},
               {ctl::Main::mskPitch, kPitchBox, "the pitch box takes a number of up to four characters"}},
     .refusal = "give HEADING,PITCH",
     .help = "tick \"Modify Sun Location\" and type heading and pitch"},
    {.name = "--crowd", .valueName = "on|off", .form = ValueForm::OneOf, .box = ctl::Main::chkEnableCrowdSounds,
     .choices = kCrowd, .refusal = "say on or off",
     .help = "tick or untick \"Enable Crowd Sounds\""},
    {.name = "--start-gate", .valueName = "", .form = ValueForm::Flag, .box = ctl::Main::chkAddStartGate, .tick = 1,
     .help = "tick \"Add Start Gate Animation\""},
    {.name = "--30sec-man", .valueName = "", .form = ValueForm::Flag, .box = ctl::Main::chkAdd30secMan, .tick = 1,
     .help = "tick \"Add 30sec Man Animation\""},
    {.name = "--hidef", .valueName = "", .form = ValueForm::Flag, .box = ctl::Main::chkHiDefTrack, .tick = 1,
     .help = "tick \"High Definition Track\" (Quarry tracks only)"},
    {.name = "--no-textures", .valueName = "", .form = ValueForm::Flag, .box = ctl::Main::chkProcessTextures, .tick = 0,
     .help = "untick \"Process Texures\""},
    {.name = "--update-prj", .valueName = "", .form = ValueForm::Flag, .box = ctl::Main::chkUpdatePRJfile, .tick = 1,
     .help = "tick \"Update PRJ File\""},
    {.name = "--read-only", .valueName = "FILES", .form = ValueForm::ListOf, .tick = 1,
     .choices = kReadOnlyBoxes, .refusal = kNameFiles,
     .help = "tick the read-only boxes of FILES (prj,ini,scn,tdf,trn);\n"
             "the files' attributes change at once, as in the window"},
    {.name = "--writable", .valueName = "FILES", .form = ValueForm::ListOf, .tick = 0,
     .choices = kReadOnlyBoxes, .refusal = kNameFiles,
     .help = "untick them"},
};
// clang-format on

std::vector<std::string> SplitComma(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

// The parts of a typed value: the whole value for one box, else one part per box.
std::vector<std::string> Parts(const ProcessOption& option, const std::string& value) {
  return option.typed.size() == 1 ? std::vector<std::string>{value} : SplitComma(value);
}

bool IsDigits(const std::string& v, size_t maxLength) {
  if (v.empty() || v.size() > maxLength) return false;
  for (char c : v)
    if (c < '0' || c > '9') return false;
  return true;
}

bool IsDecimal(const std::string& v, size_t maxLength) {
  if (v.empty() || v.size() > maxLength) return false;
  size_t i = (v[0] == '-' || v[0] == '+') ? 1 : 0;
  bool digits = false, point = false;
  for (; i < v.size(); ++i) {
    if (v[i] >= '0' && v[i] <= '9')
      digits = true;
    else if (v[i] == '.' && !point)
      point = true;
    else
      return false;
  }
  return digits;
}

bool Takes(const BoxRule& rule, const std::string& part) {
  switch (rule.kind) {
    case BoxRule::Kind::NotEmpty:
      return !part.empty();
    case BoxRule::Kind::Digits:
      return IsDigits(part, rule.maxLength);
    case BoxRule::Kind::Decimal:
      return IsDecimal(part, rule.maxLength);
  }
  return false;
}

const Choice* FindChoice(const ProcessOption& option, const std::string& word) {
  for (const Choice& c : option.choices)
    if (EqualsNoCase(word, c.word)) return &c;
  return nullptr;
}

ControlSetting Tick(const ProcessOption& option, const char* box, int value) {
  return {.kind = ControlSetting::Kind::Tick, .control = box, .value = value, .askedBy = option.name};
}

}  // namespace

std::span<const ProcessOption> ProcessOptions() {
  return kOptions;
}

const ProcessOption* FindProcessOption(std::string_view name) {
  for (const ProcessOption& o : kOptions)
    if (name == o.name) return &o;
  return nullptr;
}

std::optional<std::string> CheckOptionValue(const ProcessOption& option, const std::string& value) {
  switch (option.form) {
    case ValueForm::Flag:
      return std::nullopt;
    case ValueForm::Typed: {
      const std::vector<std::string> parts = Parts(option, value);
      if (parts.size() != option.typed.size()) return option.refusal;
      for (size_t k = 0; k < parts.size(); ++k)
        if (!Takes(option.typed[k].rule, parts[k])) return option.typed[k].refusal;
      return std::nullopt;
    }
    case ValueForm::OneOf:
      // The word as given, letter case included.
      for (const Choice& c : option.choices)
        if (value == c.word) return std::nullopt;
      return option.refusal;
    case ValueForm::ListOf:
      for (const std::string& word : SplitComma(value))
        if (!FindChoice(option, word)) return option.refusal;
      return std::nullopt;
  }
  return std::nullopt;
}

std::vector<const Choice*> ChosenWords(const ProcessOption& option, const std::string& value) {
  std::vector<const Choice*> chosen;
  if (option.form == ValueForm::ListOf)
    for (const std::string& word : SplitComma(value)) chosen.push_back(FindChoice(option, word));
  return chosen;
}

std::vector<ControlSetting> OptionSettings(const ProcessOption& option, const std::string& value) {
  std::vector<ControlSetting> settings;
  switch (option.form) {
    case ValueForm::Flag:
      settings.push_back(Tick(option, option.box, option.tick));
      break;
    case ValueForm::Typed: {
      settings.push_back(Tick(option, option.box, option.tick));
      const std::vector<std::string> parts = Parts(option, value);
      for (size_t k = 0; k < option.typed.size(); ++k)
        settings.push_back({.kind = ControlSetting::Kind::Type,
                            .control = option.typed[k].box,
                            .text = parts[k],
                            .askedBy = option.name});
      break;
    }
    case ValueForm::OneOf:
      for (const Choice& c : option.choices)
        if (value == c.word) settings.push_back(Tick(option, option.box, c.value));
      break;
    case ValueForm::ListOf:
      for (const Choice* c : ChosenWords(option, value)) settings.push_back(Tick(option, c->box, option.tick));
      break;
  }
  return settings;
}

}  // namespace vpm
