#include "shell/Headless.h"

#include <chrono>
#include <optional>
#include <ostream>
#include <thread>
#include <utility>

#include "app/AppState.h"
#include "shell/FakeHost.h"
#include "shell/FormDesign.h"
#include "runtime/Messages.h"
#include "shell/Startup.h"
#include "platform/ArgumentPath.h"
#include "platform/WinPath.h"
#include "project/ProjectRunLock.h"
#include "runtime/Conversions.h"
#include "processing/Completion.h"
#include "ini/IniStore.h"

namespace vpm {
namespace {

constexpr const char* kComplete = "VPM Processing Complete!";

// One option as given: its name and its value ("" for a switch).
struct Option {
  std::string name;
  std::string value;
};

struct CommandLine {
  std::string project;
  std::vector<Option> options;
  bool help = false;
};

struct UsageError {
  std::string text;
};

const char* const kValueOptions[] = {"--cube", "--fog",   "--ambient",   "--sun-color",
                                     "--sun",  "--crowd", "--read-only", "--writable"};
const char* const kSwitches[] = {"--start-gate", "--30sec-man", "--hidef", "--no-textures", "--update-prj"};

template <size_t N>
bool Among(const std::string& name, const char* const (&names)[N]) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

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

// What a colour box takes: one to three digits (its mask "###").
bool FitsColourBox(const std::string& v) {
  if (v.empty() || v.size() > 3) return false;
  for (char c : v)
    if (c < '0' || c > '9') return false;
  return true;
}

// What the heading and pitch boxes take: a signed decimal number of at most `maxLength` characters.
bool FitsAngleBox(const std::string& v, size_t maxLength) {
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

const std::pair<const char*, const char*> kReadOnlyBoxes[] = {{"prj", "chkPRJfileReadOnly"},
                                                              {"ini", "chkINIfileReadOnly"},
                                                              {"scn", "chkSCNfileReadOnly"},
                                                              {"tdf", "chkTDFfileReadOnly"},
                                                              {"trn", "chkTRNfileReadOnly"}};

const char* ReadOnlyBox(const std::string& file) {
  for (const auto& [name, box] : kReadOnlyBoxes)
    if (EqualsNoCase(file, name)) return box;
  return nullptr;
}

void CheckValue(const Option& o) {
  auto fail = [&](const std::string& what) { throw UsageError{o.name + " " + o.value + ": " + what}; };
  if (o.name == "--cube") {
    if (o.value.empty()) fail("give the sky cube's file name");
  } else if (o.name == "--fog" || o.name == "--sun-color") {
    const auto parts = SplitComma(o.value);
    if (parts.size() != 3) fail("give three numbers R,G,B");
    for (const auto& p : parts)
      if (!FitsColourBox(p)) fail("each colour box takes a whole number of up to three digits");
  } else if (o.name == "--ambient") {
    if (!FitsColourBox(o.value)) fail("the ambient box takes a whole number of up to three digits");
  } else if (o.name == "--sun") {
    const auto parts = SplitComma(o.value);
    if (parts.size() != 2) fail("give HEADING,PITCH");
    if (!FitsAngleBox(parts[0], 5)) fail("the heading box takes a number of up to five characters");
    if (!FitsAngleBox(parts[1], 4)) fail("the pitch box takes a number of up to four characters");
  } else if (o.name == "--crowd") {
    if (o.value != "on" && o.value != "off") fail("say on or off");
  } else if (o.name == "--read-only" || o.name == "--writable") {
    for (const auto& f : SplitComma(o.value))
      if (!ReadOnlyBox(f)) fail("name the files among prj, ini, scn, tdf, trn, separated by commas");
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
    if (a.size() > 1 && a[0] == '-') {
      std::string name = a, value;
      const size_t eq = a.find('=');
      if (eq != std::string::npos) {
        name = a.substr(0, eq);
        value = a.substr(eq + 1);
      }
      if (Among(name, kSwitches)) {
        if (eq != std::string::npos) throw UsageError{name + " takes no value"};
        cl.options.push_back({name, ""});
      } else if (Among(name, kValueOptions)) {
        if (eq == std::string::npos) {
          if (i + 1 >= args.size()) throw UsageError{name + " needs a value"};
          value = args[++i];
        }
        cl.options.push_back({name, value});
        CheckValue(cl.options.back());
      } else {
        throw UsageError{"unknown option " + a};
      }
      continue;
    }
    if (!cl.project.empty()) throw UsageError{"give one project file only (" + cl.project + ", " + a + ")"};
    cl.project = a;
  }
  if (!cl.help && cl.project.empty()) throw UsageError{"give the project's PRJ file"};
  // A box cannot be ticked and unticked by the same command.
  std::vector<std::string> ro, rw;
  for (const Option& o : cl.options)
    for (const auto& f :
         o.name == "--read-only" || o.name == "--writable" ? SplitComma(o.value) : std::vector<std::string>{})
      (o.name == "--read-only" ? ro : rw).push_back(UCase(f));
  for (const auto& f : ro)
    for (const auto& g : rw)
      if (f == g) throw UsageError{LCase(f) + " is named by both --read-only and --writable"};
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

// Why a control cannot be set as asked: the window would not let the user do it.
struct Refusal {
  std::string text;
};

// How often the timers of a texture run are looked at, in ms.
constexpr int kTimerStep = 50;

class Session {
 public:
  Session(std::ostream& out, std::ostream& err) : out_(out), err_(err) {
    recorder_.onMessage = [this](const Message& m) { Print(m); };
  }

  int Run(const CommandLine& cl) {
    ScopedServices services;  // the session's effects, beside its state
    services->messenger = &recorder_;
    services->showChangeLog = [](const std::string&, const std::string&) {};  // the log is not opened in an editor
    const int code = RunIn(cl);
    FlushIniWrites();  // the run's collected INI changes reach the disk before the command ends
    return code;
  }

 private:
  int RunIn(const CommandLine& cl) {
    DeclareDesignStates(host_);
    host_.Wire(state_);
    vpm::Main(state_, host_);
    if (host_.ShuttingDown()) return kExitRefused;

    std::optional<std::string> prj = ProjectPath(cl.project);
    if (!prj) return kExitRefused;
    host_.fileAnswers.push_back(*prj);
    Window().Click("btnBrowseProjectFile");
    if (host_.ShuttingDown()) return kExitRefused;
    if (!Window().Enabled("btnProcess")) return AnotherRunBusy() ? kExitIncomplete : kExitRefused;

    try {
      for (const Option& o : cl.options) Apply(o);
    } catch (const Refusal& r) {
      err_ << "vpm process: " << r.text << '\n';
      return kExitIncomplete;
    }
    Window().Click("btnProcess");
    // A texture run goes on under the runner window's timers: let their time pass as it passes.
    while (host_.TimersRunning()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(kTimerStep));
      host_.AdvanceTime(kTimerStep);
    }
    for (const Message& m : recorder_.messages)
      if (m.text == kComplete) return kExitComplete;
    return kExitIncomplete;
  }

  FakeFormView& Window() { return host_.Form(forms::kMain); }

  // Whether the project was not opened because another run is processing it.
  bool AnotherRunBusy() const {
    for (const Message& m : recorder_.messages)
      if (m.text.find(kProjectBusyMark) != std::string::npos) return true;
    return false;
  }

  // The project as named: a native path, or a Windows path of the drive map.
  std::optional<std::string> ProjectPath(const std::string& given) {
    const platform::ArgumentPath named = platform::ResolveArgumentPath(given);
    switch (named.problem) {
      case platform::ArgumentProblem::None:
        return named.winPath;
      case platform::ArgumentProblem::NoDrive:
        err_ << "vpm process: " << given << " lies on no drive the program knows\n";
        break;
      case platform::ArgumentProblem::Unreadable:
        err_ << "vpm process: cannot read the project file " << given << '\n';
        break;
      case platform::ArgumentProblem::Missing:
      case platform::ArgumentProblem::NotAFile:
        err_ << "vpm process: cannot find the project file " << given << '\n';
        break;
    }
    return std::nullopt;
  }

  // The box must be usable, unless it already shows what is asked.
  void Tick(const std::string& box, int value, const std::string& option) {
    if (Window().Value(box) == value) return;
    if (!Window().Enabled(box))
      throw Refusal{option + ": \"" + Window().Caption(box) + "\" cannot be changed for this project"};
    Window().SetValue(box, value);
  }

  // Types a text into a box the way the user would: the box's change event, then leaving it.
  void Type(const std::string& box, const std::string& text, const std::string& option) {
    if (!Window().Enabled(box)) throw Refusal{option + ": the box " + box + " cannot be changed for this project"};
    Window().SetText(box, text);
    if (Window().onLostFocus) Window().onLostFocus(box);
  }

  void Apply(const Option& o) {
    if (o.name == "--cube") {
      Tick("chkAddCubeFile", 1, o.name);
      Type("comboCubeFile", o.value, o.name);
    } else if (o.name == "--fog" || o.name == "--sun-color") {
      const bool fog = o.name == "--fog";
      Tick(fog ? "chkModifyFogColor" : "chkModifySunColor", 1, o.name);
      const auto rgb = SplitComma(o.value);
      const char* const channels[] = {"Red", "Green", "Blue"};
      for (size_t k = 0; k < 3; ++k)
        Type(std::string(fog ? "mskColorRGB_" : "mskSunColorRGB_") + channels[k], rgb[k], o.name);
    } else if (o.name == "--ambient") {
      Tick("chkModifyAmbientColor", 1, o.name);
      Type("mskAmbientColor", o.value, o.name);
    } else if (o.name == "--sun") {
      Tick("chkModifySunLocation", 1, o.name);
      const auto hp = SplitComma(o.value);
      Type("mskHeading", hp[0], o.name);
      Type("mskPitch", hp[1], o.name);
    } else if (o.name == "--crowd") {
      Tick("chkEnableCrowdSounds", o.value == "on" ? 1 : 0, o.name);
    } else if (o.name == "--start-gate") {
      Tick("chkAddStartGate", 1, o.name);
    } else if (o.name == "--30sec-man") {
      Tick("chkAdd30secMan", 1, o.name);
    } else if (o.name == "--hidef") {
      Tick("chkHiDefTrack", 1, o.name);
    } else if (o.name == "--no-textures") {
      Tick("chkProcessTextures", 0, o.name);
    } else if (o.name == "--update-prj") {
      Tick("chkUpdatePRJfile", 1, o.name);
    } else if (o.name == "--read-only" || o.name == "--writable") {
      for (const auto& f : SplitComma(o.value)) Tick(ReadOnlyBox(f), o.name == "--read-only" ? 1 : 0, o.name);
    }
  }

  void Print(const Message& m) {
    if (m.text == kComplete) {
      out_ << m.text << '\n';
      return;
    }
    err_ << IconPrefix(m.icon) << OneLine(m.text);
    if (m.buttons != MsgButtons::OK) err_ << " (answered " << AnswerName(FirstButton(m.buttons)) << ")";
    err_ << '\n';
  }

  std::ostream& out_;
  std::ostream& err_;
  MessageRecorder recorder_;
  AppState state_;
  FakeHost host_;
};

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
         "Options (each stands for a control of the main window):\n"
         "  --cube NAME             tick \"Add/Modify Sky Cube\" and set the sky cube to NAME\n"
         "  --fog R,G,B             tick \"Modify Fog Color\" and type the three fog values\n"
         "  --ambient V             tick \"Modify Ambient Color\" and type V\n"
         "  --sun-color R,G,B       tick \"Modify Sun Color\" and type the three sun values\n"
         "  --sun HEADING,PITCH     tick \"Modify Sun Location\" and type heading and pitch\n"
         "  --crowd on|off          tick or untick \"Enable Crowd Sounds\"\n"
         "  --start-gate            tick \"Add Start Gate Animation\"\n"
         "  --30sec-man             tick \"Add 30sec Man Animation\"\n"
         "  --hidef                 tick \"High Definition Track\" (Quarry tracks only)\n"
         "  --no-textures           untick \"Process Texures\"\n"
         "  --update-prj            tick \"Update PRJ File\"\n"
         "  --read-only FILES       tick the read-only boxes of FILES (prj,ini,scn,tdf,trn);\n"
         "                          the files' attributes change at once, as in the window\n"
         "  --writable FILES        untick them\n"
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
  Session session(out, err);
  return session.Run(cl);
}

}  // namespace vpm
