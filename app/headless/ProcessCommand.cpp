// SPDX-License-Identifier: GPL-3.0-or-later
#include "headless/ProcessCommand.h"

#include <ostream>

#include "headless/ProcessOptions.h"
#include "shell/HeadlessSession.h"

namespace vpm {
namespace {

// One option as given: its row and its value ("" for a flag).
struct GivenOption {
  const ProcessOption* option;
  std::string value;
};

struct CommandLine {
  std::string project;
  std::string prefix;
  std::vector<GivenOption> options;
  bool help = false;
};

struct UsageError {
  std::string text;
};

// Two options that tick the same boxes to opposite values cannot both name one of them.
void CheckNoBoxTwice(const std::vector<GivenOption>& given) {
  const auto options = ProcessOptions();
  for (size_t a = 0; a < options.size(); ++a)
    for (size_t b = a + 1; b < options.size(); ++b) {
      const ProcessOption& first = options[a];
      const ProcessOption& second = options[b];
      if (first.form != ValueForm::ListOf || second.form != ValueForm::ListOf ||
          first.choices.data() != second.choices.data() || first.tick == second.tick)
        continue;
      for (const GivenOption& f : given)
        if (f.option == &first)
          for (const Choice* word : ChosenWords(first, f.value))
            for (const GivenOption& s : given)
              if (s.option == &second)
                for (const Choice* other : ChosenWords(second, s.value))
                  if (word == other)
                    throw UsageError{std::string(word->word) + " is named by both " + first.name + " and " +
                                     second.name};
    }
}

CommandLine Parse(const std::vector<std::string>& args) {
  CommandLine cl;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      cl.help = true;
      continue;
    }
    // The Wine prefix is not a control of the main window: it is read here, not from the table.
    if (a == "--prefix" || a.rfind("--prefix=", 0) == 0) {
      if (a == "--prefix" && i + 1 >= args.size()) throw UsageError{"--prefix needs a value"};
      cl.prefix = a == "--prefix" ? args[++i] : a.substr(9);
      if (cl.prefix.empty()) throw UsageError{"--prefix needs a value"};
      continue;
    }
    if (a.size() > 1 && a[0] == '-') {
      std::string name = a, value;
      const size_t eq = a.find('=');
      if (eq != std::string::npos) {
        name = a.substr(0, eq);
        value = a.substr(eq + 1);
      }
      const ProcessOption* option = FindProcessOption(name);
      if (!option) throw UsageError{"unknown option " + a};
      if (option->form == ValueForm::Flag) {
        if (eq != std::string::npos) throw UsageError{name + " takes no value"};
      } else {
        if (eq == std::string::npos) {
          if (i + 1 >= args.size()) throw UsageError{name + " needs a value"};
          value = args[++i];
        }
        if (auto refusal = CheckOptionValue(*option, value)) throw UsageError{name + " " + value + ": " + *refusal};
      }
      cl.options.push_back({option, value});
      continue;
    }
    if (!cl.project.empty()) throw UsageError{"give one project file only (" + cl.project + ", " + a + ")"};
    cl.project = a;
  }
  if (!cl.help && cl.project.empty()) throw UsageError{"give the project's PRJ file"};
  CheckNoBoxTwice(cl.options);
  return cl;
}

// One line per message: line breaks inside the text become blanks.
std::string OneLine(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += ' ';
    } else {
      out += text[i];
    }
  }
  return out;
}

const char* IconPrefix(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Critical:
      return "critical: ";
    case MsgIcon::Exclamation:
      return "warning: ";
    case MsgIcon::Information:
      return "info: ";
    case MsgIcon::Question:
      return "question: ";
    case MsgIcon::None:
      break;
  }
  return "";
}

const char* AnswerName(MsgAnswer a) {
  switch (a) {
    case MsgAnswer::OK:
      return "OK";
    case MsgAnswer::Cancel:
      return "Cancel";
    case MsgAnswer::Yes:
      return "Yes";
    case MsgAnswer::No:
      return "No";
    case MsgAnswer::Retry:
      return "Retry";
    case MsgAnswer::Abort:
      return "Abort";
    case MsgAnswer::Ignore:
      return "Ignore";
  }
  return "";
}

void Print(const Message& m, std::ostream& out, std::ostream& err) {
  if (m.text == kProcessingComplete) {
    out << m.text << '\n';
    return;
  }
  err << IconPrefix(m.icon) << OneLine(m.text);
  if (m.buttons != MsgButtons::OK) err << " (answered " << AnswerName(FirstButton(m.buttons)) << ")";
  err << '\n';
}

int ExitCode(HeadlessOutcome::Kind outcome) {
  switch (outcome) {
    case HeadlessOutcome::Kind::Complete:
      return kExitComplete;
    case HeadlessOutcome::Kind::Incomplete:
      return kExitIncomplete;
    case HeadlessOutcome::Kind::Refused:
      return kExitRefused;
  }
  return kExitIncomplete;
}

// The options' lines of --help: the option and its value in a column of 24, then its help line;
// a help line that goes on continues under itself.
std::string OptionLines() {
  constexpr size_t kColumn = 24;
  std::string lines;
  for (const ProcessOption& o : ProcessOptions()) {
    std::string usage = o.name;
    if (*o.valueName) usage += std::string(" ") + o.valueName;
    lines += "  " + usage + std::string(usage.size() < kColumn ? kColumn - usage.size() : 1, ' ');
    for (const char* c = o.help; *c; ++c) {
      lines += *c;
      if (*c == '\n') lines += std::string(2 + kColumn, ' ');
    }
    lines += '\n';
  }
  return lines;
}

}  // namespace

std::string ProcessCommandHelp() {
  return "Usage: vpm process PROJECT.prj [options]\n"
         "\n"
         "Processes a track project without a window, as pressing Process in the main window does:\n"
         "the program starts as usual (game, editor and UserModels from the registry), opens the\n"
         "project with every check and warning of the Browse button, sets the options below, and\n"
         "processes. Controls not named keep the state the window shows right after opening the\n"
         "project. Settings (log, file checker, temporary files) are those of Advanced Settings.\n"
         "\n"
         "Options (each stands for a control of the main window):\n" +
         OptionLines() +
         "\n"
         "  --prefix DIR            the Wine prefix the game is installed in (a folder with\n"
         "                          system.reg and drive_c); without it: $WINEPREFIX, else the\n"
         "                          prefix chosen last time in the window, else the one prefix\n"
         "                          found in the home that holds the game\n"
         "  -h, --help              show this text\n"
         "\n"
         "Typed values go through the window's own rules: colour values above 255 become 255, a\n"
         "heading of 360 or more becomes 0, a pitch above 89.9 becomes 89.9. An option whose control\n"
         "the window does not offer for this project is refused.\n"
         "\n"
         "Messages the window would show go to standard error, one per line, prefixed by their\n"
         "icon (critical:, warning:, info:, question:, or nothing); a question is answered with its\n"
         "default button. \"VPM Processing Complete!\" goes to standard output. The change log is\n"
         "written as usual but not opened.\n"
         "\n"
         "Exit status: 0 processing complete; 1 the run ended with errors or was stopped before it\n"
         "started (sky cube missing, project files changed, an option refused, another run processing\n"
         "the project's folder); 2 start-up failed or the project was refused; 64 wrong command line.\n";
}

int RunProcessCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CommandLine cl;
  try {
    cl = Parse(args);
  } catch (const UsageError& e) {
    err << "vpm process: " << e.text << "\n"
        << "Try 'vpm process --help'.\n";
    return kExitUsage;
  }
  if (cl.help) {
    out << ProcessCommandHelp();
    return kExitComplete;
  }
  HeadlessRun run{.project = cl.project, .settings = {}, .winePrefix = cl.prefix};
  for (const GivenOption& g : cl.options)
    for (ControlSetting& s : OptionSettings(*g.option, g.value)) run.settings.push_back(std::move(s));
  run.onWaiting = [&](const std::string& status) { err << "vpm process: " << OneLine(status) << '\n'; };
  const HeadlessOutcome outcome = RunHeadlessSession(run, [&](const Message& m) { Print(m, out, err); });
  if (!outcome.problem.empty()) err << "vpm process: " << outcome.problem << '\n';
  return ExitCode(outcome.kind);
}

}  // namespace vpm
