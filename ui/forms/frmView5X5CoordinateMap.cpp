// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmView5X5CoordinateMap.h"

#include "CoordinateMapPicture.h"
#include "ui_frmView5X5CoordinateMap.h"

frmView5X5CoordinateMap::frmView5X5CoordinateMap(QWidget* parent)
    : ClassicDialog(parent), ui_(std::make_unique<Ui::frmView5X5CoordinateMap>()) {
  Q_INIT_RESOURCE(CoordinateMaps);  // the map pictures, built into the ui library
  ui_->setupUi(this);
  FinishLoad();
}

frmView5X5CoordinateMap::~frmView5X5CoordinateMap() = default;

void frmView5X5CoordinateMap::paintEvent(QPaintEvent*) {
  vpm::ui::PaintCoordinateMap(*this);
}
