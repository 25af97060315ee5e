// SPDX-License-Identifier: GPL-3.0-or-later
// mappictures <folder>: draws the pictures behind the two coordinate maps into
// <folder>/frmView3X3CoordinateMap.png and <folder>/frmView5X5CoordinateMap.png. The grids come
// from the forms' own corner labels, so the pictures always match the forms they are made for.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <cstdio>

#include "CoordinateMapPicture.h"
#include "ui_frmView3X3CoordinateMap.h"
#include "ui_frmView5X5CoordinateMap.h"

namespace {

// Lays a form's design out on a plain dialog and saves the picture of its grid.
template <typename Form>
bool Draw(const QDir& folder) {
  QDialog dialog;
  Form form;
  form.setupUi(&dialog);
  const QString file = folder.filePath(dialog.objectName() + QStringLiteral(".png"));
  const QImage picture = vpm::ui::RenderCoordinateMapPicture(vpm::ui::GridOfMap(dialog));
  if (!picture.save(file, "PNG")) {
    std::fprintf(stderr, "mappictures: cannot write %s\n", qPrintable(file));
    return false;
  }
  std::printf("%s: %d x %d\n", qPrintable(file), picture.width(), picture.height());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: mappictures <folder>\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.exists()) {
    std::fprintf(stderr, "mappictures: no folder %s\n", argv[1]);
    return 1;
  }
  const bool ok = Draw<Ui::frmView3X3CoordinateMap>(folder) && Draw<Ui::frmView5X5CoordinateMap>(folder);
  return ok ? 0 : 1;
}
