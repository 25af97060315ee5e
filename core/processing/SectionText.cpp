// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/SectionText.h"

#include <cstdint>
#include <vector>

#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "ini/SectionCopy.h"
#include "platform/FileSystem.h"
#include "platform/Profile.h"
#include "platform/ProfileText.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/RuntimeError.h"

namespace vpm {

std::optional<std::string> SectionCopyTextOf(const std::string& section, const std::string& bytes) {
  const platform::ProfileText text(bytes);
  return SectionLinesText(section, text.SectionLines(section));
}

bool AppendSectionCopy(const std::string& section, const std::string& source, std::string& destination) {
  try {
    std::optional<std::string> copied = SectionCopyText(section, source);
    if (!copied) return false;
    destination += *copied;
    return true;
  } catch (const RuntimeError& e) {
    MsgBox("Unexpected error in AppendINISectionToFile " + Str(e.number()) + " - " + e.description());
  }
  return false;
}

}  // namespace vpm
