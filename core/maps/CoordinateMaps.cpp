// SPDX-License-Identifier: GPL-3.0-or-later
#include "maps/CoordinateMaps.h"

#include <string>

#include "controls/View3X3CoordinateMap.h"
#include "controls/View5X5CoordinateMap.h"
#include "ini/IniAccess.h"
#include "maps/TileCorners.h"
#include "project/EventTypes.h"
#include "runtime/Messages.h"
#include "runtime/UnexpectedError.h"

namespace vpm {
namespace {

// The label at corner (a, b) of the 3x3 map (tiles 3) or of the 5x5 map (tiles 5).
const char* CornerLabel(int tiles, int a, int b) {
  return tiles == 5 ? ctl::View5X5CoordinateMap::lbl[a][b] : ctl::View3X3CoordinateMap::lbl[a][b];
}

// Sets the captions of lbl00 .. lbl<tiles><tiles>, column by column, each corner value from its
// own product. Reports the missing scene values first; any failure ends with the message that
// names `procedure`.
void UpdateCoordinateMap(const AppState& s, FormView& map, const char* procedure, const TileBase& tile, int tiles) {
  try {
    if (GetINIString("Environment", "TerrainWidth", s.SCNfileFull).empty())
      MsgBox("Cannot determine TerrainWidth value from project files.  Using default...");
    const std::string scaleText = GetINIString("Environment", "TerrainWidthScale", s.SCNfileFull);
    if (scaleText.empty()) MsgBox("Cannot determine TerrainWidthScale value from project files.  Using default...");
    const double scale = TerrainScale(scaleText, tile.defaultScale);
    for (int a = 0; a <= tiles; ++a) {
      for (int b = 0; b <= tiles; ++b) {
        map.SetCaption(CornerLabel(tiles, a, b),
                       CornerCaption(CornerCoordinate(tile.base, scale, a), CornerCoordinate(tile.base, scale, b)));
      }
    }
  } catch (...) {
    MsgBox(UnexpectedErrorText(procedure, CurrentError()));
  }
}

}  // namespace

void Update3X3CoordinateMap(const AppState& s, FormView& map) {
  UpdateCoordinateMap(s, map, "Update3X3CoordinateMap", TileBase3X3(s.EventType), 3);
}

void UpdateNatCoordinateMap(const AppState& s, FormView& map) {
  UpdateCoordinateMap(s, map, "UpdateNatCoordinateMap", TileBase5X5(), 5);
}

void ViewCoordinateMapClicked(AppState& s, Host& host) {
  switch (s.EventType) {
    case kEventSupercross:
    case kEventQuarry:
    case kEventBaja:
    case kEventEnduro:
      Update3X3CoordinateMap(s, host.Form(forms::kView3X3CoordinateMap));
      host.ShowModal(forms::kView3X3CoordinateMap);
      break;
    case kEventNational:
      UpdateNatCoordinateMap(s, host.Form(forms::kView5X5CoordinateMap));
      host.ShowModal(forms::kView5X5CoordinateMap);
      break;
    default:
      break;  // an unknown event type has no map
  }
}

}  // namespace vpm
