// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes and key deletions of the Sound INI file that fail loudly: the INI engine reports a
// refused write by its own message and a false result; the sound procedures stop at the first
// one, so their own error handler reports it and nothing after it is written.
#include <string>

namespace vpm {

/// Throws the error of a refused write of the file: RuntimeError 70 when it is read-only, 75
/// otherwise.
[[noreturn]] void SoundINIWriteRefused(const std::string& file);

/// WriteINIString that throws RuntimeError 70 (the file is read-only) or 75 when it fails.
void PutSoundINIString(const std::string& section, const std::string& key, const std::string& value,
                       const std::string& file);

/// DeleteINIKey that throws RuntimeError 70 (the file is read-only) or 75 when it fails. A
/// missing key or file is not a failure.
void RemoveSoundINIKey(const std::string& section, const std::string& key, const std::string& file);

}  // namespace vpm
