// SPDX-License-Identifier: GPL-3.0-or-later
#include "ini/IniWriteScope.h"

#include "platform/Profile.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/RuntimeError.h"

namespace vpm {

IniWriteScope::IniWriteScope(const std::string& file) : file_(file), path_(platform::ProfilePath(file)) {
  platform::BeginProfileWrites(path_);
}

IniWriteScope::~IniWriteScope() {
  try {
    platform::WriteOutProfileWrites(path_);
  } catch (const RuntimeError& e) {
    platform::DiscardProfileWrites(path_);
    MsgBox("Unexpected error in WriteINIString for file: " + file_ + "  \n" + e.description() + " (" + Str(e.number()) +
           ")");
  }
  platform::EndProfileWrites(path_);
}

bool IniWriteScope::Finish() {
  try {
    platform::WriteOutProfileWrites(path_);
    return true;
  } catch (const RuntimeError&) {
    platform::DiscardProfileWrites(path_);
    return false;
  }
}

}  // namespace vpm
