#pragma once

#include <QImage>

// Soft shadows of vector objects. The blur works on a picture of the object alone
// (its bounds plus the spread), so its cost follows the object's size.

// Pixels the blur of `radius` adds on every side of a shape.
int vectShadowSpread(double radius);

// A dark, blurred copy of the alpha channel of `silhouette` (any 32-bit format with
// alpha), `vectShadowSpread(radius)` pixels larger on every side. `darkness` (0..1)
// scales the shadow's alpha. The result is ARGB32_Premultiplied.
QImage vectBlurredShadow(const QImage &silhouette, double radius, double darkness);
