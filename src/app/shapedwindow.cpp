/*
 * Decides how a window hides the parts of its rectangle that must not show, and computes the
 * region of a picture that does show.
 */
#include "shapedwindow.h"

#include "x11windows.h"

#include <QBitmap>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace ShapedWindow {

void Prepare(QWidget *window) {
    // Translucency is used when a compositor runs or X11 is not available; only X11 without
    // compositing falls back to a mask.
    if (X11Windows::CompositingActive() || !X11Windows::Available())
        window->setAttribute(Qt::WA_TranslucentBackground);
}

void SetVisibleRegion(QWidget *window, const QRegion &visible) {
    // A translucent window already shows through its transparent pixels, so it gets no mask.
    if (!window->testAttribute(Qt::WA_TranslucentBackground))
        window->setMask(visible);
}

QRegion OpaqueRegion(const QPixmap &picture, const QPoint &at) {
    // Half-transparent edge pixels count as shown; they are painted over the window colour.
    const QImage alpha = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    QImage mask(alpha.size(), QImage::Format_MonoLSB);
    mask.setColor(0, qRgb(255, 255, 255));
    mask.setColor(1, qRgb(0, 0, 0));
    for (int y = 0; y < alpha.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(alpha.constScanLine(y));
        for (int x = 0; x < alpha.width(); ++x)
            mask.setPixel(x, y, qAlpha(line[x]) >= 96 ? 1 : 0);
    }
    return QRegion(QBitmap::fromImage(mask)).translated(at);
}

} // namespace ShapedWindow
