// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/HeadlessSession.h"

#include <chrono>
#include <optional>
#include <thread>
#include <utility>

#include "app/AppState.h"
#include "app/ProjectRunLock.h"
#include "app/WinePrefixChoice.h"
#include "controls/Main.h"
#include "controls/RunMakeCmp.h"
#include "ini/IniStore.h"
#include "platform/ArgumentPath.h"
#include "processing/Completion.h"
#include "processing/MakeCmpRunner.h"
#include "runtime/Services.h"
#include "shell/FormDesign.h"
#include "shell/Startup.h"
#include "shell/ValueHost.h"

namespace vpm {
namespace {

using Outcome = HeadlessOutcome::Kind;

// Why a control cannot be set as asked: the window would not let the user do it.
struct Refusal {
  std::string text;
};

// How often the timers of a texture run are looked at, in ms.
constexpr int kTimerStep = 50;

class Session {
 public:
  explicit Session(const std::function<void(const Message&)>& onMessage) { recorder_.onMessage = onMessage; }

  HeadlessOutcome Run(const HeadlessRun& run) {
    ScopedServices services;  // the session's effects, beside its state
    services->messenger = &recorder_;
    services->showChangeLog = [](const std::string&, const std::string&) {};  // the log is not opened in an editor
    HeadlessOutcome outcome = RunIn(run);
    FlushIniWrites();  // the run's collected INI changes reach the disk before the command ends
    return outcome;
  }

 private:
  HeadlessOutcome RunIn(const HeadlessRun& run) {
    DeclareDesignStates(host_);
    host_.Wire(state_);
    vpm::Main(state_, host_, run.winePrefix);
    if (host_.ShuttingDown()) return {Outcome::Refused, PrefixProblem()};

    std::string problem;
    std::optional<std::string> prj = ProjectPath(run.project, problem);
    if (!prj) return {Outcome::Refused, problem};
    host_.fileAnswers.push_back(*prj);
    Window().Click(ctl::Main::btnBrowseProjectFile);
    if (host_.ShuttingDown()) return {Outcome::Refused, ""};
    if (!Window().Enabled(ctl::Main::btnProcess))
      return {AnotherRunBusy() ? Outcome::Incomplete : Outcome::Refused, ""};

    try {
      for (const ControlSetting& s : run.settings) Apply(s);
    } catch (const Refusal& r) {
      return {Outcome::Incomplete, r.text};
    }
    Window().Click(ctl::Main::btnProcess);
    // A texture run goes on under the runner window's timers: let their time pass as it passes.
    bool waiting = false;
    while (host_.TimersRunning()) {
      ReportWaiting(run, waiting);
      std::this_thread::sleep_for(std::chrono::milliseconds(kTimerStep));
      host_.AdvanceTime(kTimerStep);
    }
    for (const Message& m : recorder_.messages)
      if (m.text == kProcessingComplete) return {Outcome::Complete, ""};
    return {Outcome::Incomplete, ""};
  }

  ValueFormView& Window() { return host_.Form(forms::kMain); }

  // Says once that the texture run waits for another run's compiler, as its runner shows it.
  void ReportWaiting(const HeadlessRun& run, bool& waiting) {
    const bool now = state_.MakeCmpTicks == kMakeCmpWaitingTicks;
    if (now && !waiting && run.onWaiting)
      run.onWaiting(host_.Form(forms::kRunMakeCmp).Caption(ctl::RunMakeCmp::lblStatus));
    waiting = now;
  }

  // Why start-up found no installation, where the prefix is the cause: several prefixes hold the
  // game and nobody can choose here, or the search found none (the places it looked in).
  static std::string PrefixProblem() {
    const WinePrefixStart& start = LastWinePrefixStart();
    const platform::PrefixResolution& r = start.resolution;
    std::string text;
    if (start.cancelled) {
      text = "several Wine prefixes hold the game; name one with --prefix:";
      for (const auto& p : r.search.found)
        text += "\n  " + p.path + (p.frontEnd.empty() ? "" : " (" + p.frontEnd + ")") + ": " + p.gameFolder;
    } else if (r.source == platform::PrefixSource::None) {
      text = "no Wine prefix holding the game was found; looked in:";
      for (const auto& place : r.search.lookedIn) text += "\n  " + place;
      text += "\nname the prefix with --prefix DIR";
    }
    return text;
  }

  // Whether the project was not opened because another run is processing it.
  bool AnotherRunBusy() const {
    for (const Message& m : recorder_.messages)
      if (m.text.find(kProjectBusyMark) != std::string::npos) return true;
    return false;
  }

  // The project as named: a native path, or a Windows path of the drive map.
  static std::optional<std::string> ProjectPath(const std::string& given, std::string& problem) {
    const platform::ArgumentPath named = platform::ResolveArgumentPath(given);
    switch (named.problem) {
      case platform::ArgumentProblem::None:
        return named.winPath;
      case platform::ArgumentProblem::NoDrive:
        problem = given + " lies on no drive the program knows";
        break;
      case platform::ArgumentProblem::Unreadable:
        problem = "cannot read the project file " + given;
        break;
      case platform::ArgumentProblem::Missing:
      case platform::ArgumentProblem::NotAFile:
        problem = "cannot find the project file " + given;
        break;
    }
    return std::nullopt;
  }

  void Apply(const ControlSetting& s) {
    if (s.kind == ControlSetting::Kind::Tick)
      Tick(s.control, s.value, s.askedBy);
    else
      Type(s.control, s.text, s.askedBy);
  }

  // The box must be usable, unless it already shows what is asked.
  void Tick(const std::string& box, int value, const std::string& askedBy) {
    if (Window().Value(box) == value) return;
    if (!Window().Enabled(box))
      throw Refusal{askedBy + ": \"" + Window().Caption(box) + "\" cannot be changed for this project"};
    Window().SetValue(box, value);
  }

  // Types a text into a box the way the user would: the box's change event, then leaving it.
  void Type(const std::string& box, const std::string& text, const std::string& askedBy) {
    if (!Window().Enabled(box)) throw Refusal{askedBy + ": the box " + box + " cannot be changed for this project"};
    Window().SetText(box, text);
    if (Window().onLostFocus) Window().onLostFocus(box);
  }

  MessageRecorder recorder_;
  AppState state_;
  ValueHost host_;
};

}  // namespace

HeadlessOutcome RunHeadlessSession(const HeadlessRun& run, const std::function<void(const Message&)>& onMessage) {
  Session session(onMessage);
  return session.Run(run);
}

}  // namespace vpm
