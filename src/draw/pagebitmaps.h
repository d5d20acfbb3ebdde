#pragma once

#include "swcolor.h"

#include <QImage>

// Page background pictures, shared by the draw panel and the document's page rendering.

// A 24-bit picture of the given size filled with `color`.
QImage CreateColorBitmap(SwColor color, int width, int height);

// A 24-bit white picture of the given size with `graphic` drawn on it: mode 0 once at the
// top-left corner, 1 stretched over the whole picture, 2 tiled from the top-left corner row by
// row. Any other mode, and tiling a graphic without area, leaves the picture white. A null
// result means the picture could not be made (no memory for that size).
QImage CreatePictureBitmap(const QImage &graphic, int mode, int width, int height);
