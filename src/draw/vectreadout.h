#pragma once

#include "vectobject.h"

#include <QString>

// The measurements that rulers and angles show beside them.

// A ruler's length in whole millimetres, e.g. "123 mm".
QString vectRulerReadout(const VectObject &o, double pixelsPerMm);

// The angle between an angle object's arms (points 0 and 2 about the vertex, point 1)
// in whole degrees, 0 to 180, e.g. "45°"; empty while it has fewer than three points
// or an arm has no length.
QString vectAngleReadout(const VectObject &o);
