// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmView3X3CoordinateMap.h"

#include "CoordinateMapPicture.h"
#include "ui_frmView3X3CoordinateMap.h"

frmView3X3CoordinateMap::frmView3X3CoordinateMap(QWidget* parent)
    : ClassicDialog(parent), ui_(std::make_unique<Ui::frmView3X3CoordinateMap>()) {
  Q_INIT_RESOURCE(CoordinateMaps);  // the map pictures, built into the ui library
  ui_->setupUi(this);
  FinishLoad();
}

frmView3X3CoordinateMap::~frmView3X3CoordinateMap() = default;

void frmView3X3CoordinateMap::paintEvent(QPaintEvent*) {
  vpm::ui::PaintCoordinateMap(*this);
}
