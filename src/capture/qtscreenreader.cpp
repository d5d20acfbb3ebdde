#include "qtscreenreader.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

QImage QtScreenReader::readScreen() {
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QImage();
    QImage image = screen->grabWindow(0).toImage();
    if (image.isNull())
        return image;
    // Callers work in physical pixels, one image pixel per screen pixel.
    image.setDevicePixelRatio(1.0);
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    return image;
}
