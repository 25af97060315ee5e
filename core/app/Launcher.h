#pragma once
// Starting outside programs and documents: the editor, the game, the help page, the change log.
#include <string>

namespace vpm {

/// Opens a file with its associated program; "Error launching <file>" (no icon, default title)
/// when nothing could be started.
void LaunchFile(const std::string& file, const std::string& parameters, const std::string& folder);

/// Opens the help page; "Error launching help file." when it cannot be opened.
void LaunchHelpFile(const std::string& file);

/// The help page's path: the program's folder, "\", the program's name without extension, "_Help.html".
std::string HelpFilePath();

}  // namespace vpm
