/*
 * Builds page background images: a solid colour fill, or a white image with a graphic drawn once,
 * stretched, or tiled.
 */
#include "pagebitmaps.h"

#include <QPainter>

QImage CreateColorBitmap(SwColor color, int width, int height) {
    // Negative sizes become 0. That gives a null image, which is returned without a fill.
    QImage img(qMax(0, width), qMax(0, height), QImage::Format_RGB32);
    if (!img.isNull())
        img.fill(swToQColor(color));
    return img;
}

QImage CreatePictureBitmap(const QImage &graphic, int mode, int width, int height) {
    QImage img = CreateColorBitmap(0xFFFFFF, width, height);
    if (img.isNull() || graphic.isNull())
        return img;
    QPainter p(&img);
    switch (mode) {
    case 0:
        p.drawImage(0, 0, graphic);
        break;
    case 1:
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(0, 0, width, height), graphic);
        break;
    case 2:
        if (graphic.width() > 0 && graphic.height() > 0) {
            // Tiles step by the graphic's size from the origin. For example, width 100 with a
            // graphic 30 wide draws at x 0, 30, 60 and 90, and the last tile is cut at the edge.
            for (int y = 0; y < height; y += graphic.height())
                for (int x = 0; x < width; x += graphic.width())
                    p.drawImage(x, y, graphic);
        }
        break;
    default:
        break;
    }
    return img;
}
