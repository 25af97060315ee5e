// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The event types a scene can be made for, as the SCN file's [SceneInfo] EventType names them.
#include <string>

namespace vpm {

/// Event type codes kept in AppState::EventType.
enum EventTypeCode : int {
  kEventUnknown = 0,
  kEventSupercross = 1,
  kEventNational = 2,
  kEventQuarry = 3,
  kEventBaja = 4,
  kEventEnduro = 5,
};

/// The code of an EventType value of the SCN file, compared without regard to case
/// ("quarry" -> 3); 0 for "" and for any value not in the table.
int EventTypeFromScene(const std::string& value);

/// The text the main window shows for a code ("Quarry (Stunt)" for 3); "" for 0 and unknown codes.
std::string EventTypeCaption(int code);

}  // namespace vpm
