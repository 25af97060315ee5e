#pragma once
// ShellExecute "open" stand-in. Arguments always travel as an argument vector, never a shell line.
#include <functional>
#include <string>
#include <vector>

namespace vpm::platform {

/// Opens a file as ShellExecute "open" would: an ".exe" runs under `wine` (when installed) with
/// the parameters, in the working folder; "Notepad.exe" (any folder, any case) opens its
/// parameter in the desktop's text editor; any other file goes to `xdg-open`.
/// Returns a value above 32 on success, as ShellExecute; 2 when the file is missing, 31 when no
/// program could be started for it.
long ShellOpen(const std::string& winFile, const std::string& parameters, const std::string& winFolder);

/// What ShellOpen would start for a file: the argument vector (tests check it without starting).
/// Empty when nothing can open it.
std::vector<std::string> ShellOpenCommand(const std::string& winFile, const std::string& parameters);

/// Replaces the program starter (tests): gets argv and the native working folder, returns success.
using Starter = std::function<bool(const std::vector<std::string>& argv, const std::string& nativeFolder)>;
Starter SetStarter(Starter starter);

}  // namespace vpm::platform
