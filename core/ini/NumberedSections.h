// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbered sections ("StaticSound1", "Model2", "Material - 0") counted by a key of the file:
// how far a count can reach in the sections that really exist, so a loop over a count read from
// the file does work in proportion to the file, never to the number.
#include <cstdint>
#include <string>

namespace vpm {

/// Counts up to this many entries are followed as written: an entry missing inside such a count
/// is looked up (and found empty) as any other. A larger count is followed only as far as the
/// file's last entry of its kind and its rest reported once (CountCutText, KeyCountCutText), so
/// a count of 2147483647 costs what the file holds.
inline constexpr int64_t kWholeCountLimit = 256;

/// The highest i in [from, to] for which the section prefix + i (written as CStr writes it)
/// exists in file, section names compared without regard to case as the lookups compare them;
/// from - 1 when there is none. A missing file has none.
int64_t LastNumberedSection(const std::string& prefix, int64_t from, int64_t to, const std::string& file);

/// The highest i in [from, to] for which the key prefix + i (written as CStr writes it) is in the
/// section of file ("FileSet_1" in [ResourceFiles]), names compared without regard to case;
/// from - 1 when there is none.
int64_t LastNumberedKey(const std::string& section, const std::string& prefix, int64_t from, int64_t to,
                        const std::string& file);

/// The message for a count that reaches past the last numbered key of its kind: names the count
/// key, the count as written, the file and the last key there is ("" when none).
std::string KeyCountCutText(const std::string& key, const std::string& count, const std::string& file,
                            const std::string& lastKey);

/// The message for a count that reaches past the last section of its kind: names the key, the
/// count as written, the file and the last section there is ("" when none).
std::string CountCutText(const std::string& key, const std::string& count, const std::string& file,
                         const std::string& lastSection);

}  // namespace vpm
