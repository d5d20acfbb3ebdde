#pragma once

#include <QIcon>
#include <QVector>

// The pictures of the panel's image lists, drawn here so that they stay crisp at every
// scale. The order is the image index of the combo items.
namespace PropertyPictures {
// 0 no line, 1 solid line.
QVector<QIcon> PenStyles();
// 0 plain line; 1 arrow pointing out of the end, 2 arrow at the end pointing in, 3 arrow at
// the start pointing in, 4 arrow pointing out of the start.
QVector<QIcon> LineShapes();
// 0 none, 1 solid, 2 grid, 3 vertical, 4 horizontal, 5 diagonal grid, 6 diagonal 1,
// 7 diagonal 2.
QVector<QIcon> FillStyles();
// A picture of the panel's own by button name, from the program's artwork when it has one.
QIcon ButtonIcon(const QString &name);
constexpr int LineWidth = 36;
constexpr int PictureHeight = 14;
} // namespace PropertyPictures
