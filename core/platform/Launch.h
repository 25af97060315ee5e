#pragma once
// ShellExecute "open" stand-in. Arguments always travel as an argument vector, never a shell line.
#include <functional>
#include <string>
#include <vector>

namespace vpm::platform {

/// Opens a file as ShellExecute "open" would: an ".exe" runs under `wine` (when installed) with
/// the parameters, in the working folder; "Notepad.exe" (any folder, any case) opens its
/// parameter in the desktop's text editor; any other file goes to `xdg-open`.
/// Returns a value above 32 on success, as ShellExecute; 2 when the file (for Notepad: its
/// parameter) is missing, 3 when its folder, its drive or the working folder is missing, 31 when
/// no program could be started for it. The started program runs detached in its own session;
/// an empty working folder means the current folder.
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

/// Replaces the program starter (tests): gets argv and the native working folder, returns success.
using Starter = std::function<bool(const std::vector<std::string>& argv, const std::string& nativeFolder)>;
Starter SetStarter(Starter starter);

}  // namespace vpm::platform
