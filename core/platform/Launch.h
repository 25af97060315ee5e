// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ShellExecute "open" stand-in. Arguments always travel as an argument vector, never a shell line.
#include <functional>
#include <string>
#include <vector>

#include "runtime/Services.h"

namespace vpm::platform {

/// Opens a file as ShellExecute "open" would: an ".exe" runs under `wine` (when installed) with
/// the parameters, in the working folder; "Notepad.exe" (any folder, any case) opens its
/// parameter in the desktop's text editor; any other file goes to `xdg-open`.
/// Returns a value above 32 on success, as ShellExecute; 2 when the file (for Notepad: its
/// parameter) is missing, 3 when its folder, its drive or the working folder is missing, 31 when
/// no program could be started for it: `wine` or `xdg-open` not installed, the desktop names no
/// program for the file's type (`xdg-mime query default` answers nothing and BROWSER is unset),
/// or `xdg-open` gave up (ended unsuccessfully within the start-up wait of 1.5 s); 11 when `wine` ended
/// unsuccessfully within that wait (not a program it can run). The started program runs detached
/// in its own session; one still running after the wait counts as started and is left running.
/// An empty working folder means the current folder.
long ShellOpen(const std::string& winFile, const std::string& parameters, const std::string& winFolder);

/// What ShellOpen would start for a file: the argument vector (tests check it without starting).
/// Programs are looked up on PATH ("wine", "xdg-open") and given by their full path; file
/// arguments are native paths. Empty when nothing can open it (no such program installed, a
/// path without a drive mapping, Notepad without a file).
std::vector<std::string> ShellOpenCommand(const std::string& winFile, const std::string& parameters);

/// Splits parameters into arguments as a Windows program splits its command line: blanks
/// separate, double quotes group ("" inside quotes is one quote), backslashes are literal except
/// before a quote (2n backslashes + quote -> n backslashes, 2n+1 -> n backslashes and a quote).
std::vector<std::string> SplitCommandLine(const std::string& parameters);

/// The full path of a program found on PATH, or "" when it is not installed.
std::string FindProgram(const std::string& name);

/// How a start went: the program still runs after the wait or ended successfully within it;
/// it could not be executed at all; or it ended unsuccessfully (exit status or signal) within
/// the wait. ShellOpen starts programs through the starter of the services in effect (tests
/// replace it and look at argv).
using StartOutcome = vpm::StartOutcome;
using Starter = vpm::Starter;

/// Replaces the starter of the services in effect (an empty function: the detached start) and
/// returns the one that was in effect, the detached start itself when none was given: a short
/// form for tests that record what would be started and then call the real start directly.
Starter SetStarter(Starter starter);

/// Whether the desktop names a program for the file's type: asks `xdg-mime query filetype` and
/// `xdg-mime query default`. True when it does, when BROWSER is set (xdg-open falls back on it)
/// or when the question cannot be asked (no `xdg-mime`, no type found): xdg-open then decides.
bool DesktopHasOpenerFor(const std::string& nativeFile);

}  // namespace vpm::platform
