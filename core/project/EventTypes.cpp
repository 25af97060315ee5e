// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/EventTypes.h"

#include "runtime/Conversions.h"

namespace vpm {
namespace {

struct EventRow {
  const char* sceneValue;
  int code;
  const char* caption;
};

const EventRow kEventRows[] = {
    {"SUPERCROSS", kEventSupercross, "Supercross"},
    {"NATIONAL", kEventNational, "National"},
    {"QUARRY", kEventQuarry, "Quarry (Stunt)"},
    {"BAJA", kEventBaja, "Baja"},
    {"ENDURO", kEventEnduro, "Enduro"},
};

}  // namespace

int EventTypeFromScene(const std::string& value) {
  for (const auto& row : kEventRows)
    if (EqualsNoCase(value, row.sceneValue)) return row.code;
  return kEventUnknown;
}

std::string EventTypeCaption(int code) {
  for (const auto& row : kEventRows)
    if (row.code == code) return row.caption;
  return "";
}

}  // namespace vpm
