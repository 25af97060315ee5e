// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paths built from values of files. A value names a file inside a folder the program chose
// (a TextureMap inside UserModels, a duplicate SLT inside UserModels\SLTFiles); one that leads
// out of it ("..", "/" or another drive) is refused with this message.
#include <string>

namespace vpm {

/// The refusal of a value that leads out of its folder: names the key and value as written, the
/// section, the file that holds them and the folder ("TextureMap=..\..\x.tga in [Material - 0]
/// of C:\UM\Rock.slt leads outside C:\UM.").
std::string OutsideFolderText(const std::string& file, const std::string& section, const std::string& key,
                              const std::string& value, const std::string& folder);

}  // namespace vpm
