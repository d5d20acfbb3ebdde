/*
 * Draws the property panel's combo pictures with QPainter instead of loading bitmaps. Each list
 * builder hands a drawing lambda to `drawn`, which paints it once at 1x and once at 2x device
 * pixel ratio into a single QIcon, so Qt can choose the sharper pixmap on dense screens. Pen
 * styles and line shapes are LineWidth by PictureHeight, and fill styles are squares two pixels
 * wider than PictureHeight. The position of each entry in a returned vector is the image index the
 * combo items use, so entries cannot be reordered on their own. ButtonIcon looks up SVG artwork in
 * the resources instead.
 */
#include "propertypictures.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

const QColor kInk(0x2B, 0x36, 0x40);

// One picture drawn at 1x and 2x into the icon.
QIcon drawn(QSize size, const std::function<void(QPainter &, QSizeF)> &draw) {
    QIcon icon;
    for (qreal scale : {1.0, 2.0}) {
        // The physical pixmap is size times scale (36x14 becomes 72x28 at 2x), while the device
        // pixel ratio keeps the painter in logical units, so every lambda draws into the same
        // QSizeF(size) on both passes.
        QPixmap pm(size * scale);
        pm.setDevicePixelRatio(scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, QSizeF(size));
        // The painter is ended before the pixmap is added, so the icon receives the finished
        // picture.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// Fills a triangle whose tip is at `tip` and whose base lies 7 px behind it, 8 px tall: a
// direction of 1 points the tip right and -1 points it left.
void arrowHead(QPainter &p, QPointF tip, double direction) {
    QPainterPath path;
    path.moveTo(tip);
    path.lineTo(tip + QPointF(-7 * direction, -4));
    path.lineTo(tip + QPointF(-7 * direction, 4));
    path.closeSubpath();
    p.fillPath(path, kInk);
}

} // namespace

QVector<QIcon> PropertyPictures::PenStyles() {
    const QSize s(LineWidth, PictureHeight);
    return {drawn(s,
                  [](QPainter &p, QSizeF z) {
                      p.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 1, Qt::DotLine));
                      p.drawLine(QPointF(2, z.height() / 2), QPointF(z.width() - 2, z.height() / 2));
                  }),
            drawn(s, [](QPainter &p, QSizeF z) {
                p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::FlatCap));
                p.drawLine(QPointF(2, z.height() / 2), QPointF(z.width() - 2, z.height() / 2));
            })};
}

QVector<QIcon> PropertyPictures::LineShapes() {
    const QSize s(LineWidth, PictureHeight);
    // atEnd: the arrow sits at the right end; outward: it points away from the line.
    auto shape = [s](bool arrow, bool atEnd, bool outward) {
        return drawn(s, [=](QPainter &p, QSizeF z) {
            const double y = z.height() / 2, l = 2, r = z.width() - 2;
            p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::FlatCap));
            double a = l, b = r;
            // With an outward arrow the line stops 6 px short of that end so the flat cap stays
            // under the head. At the end with width 36, r is 34, the line stops at 28 and the head
            // spans 27 to 34. An inward head instead sits with its tip 7 px inside the end and its
            // base on the end.
            if (arrow && outward)
                (atEnd ? b : a) += atEnd ? -6 : 6;
            p.drawLine(QPointF(a, y), QPointF(b, y));
            if (!arrow)
                return;
            if (atEnd)
                arrowHead(p, outward ? QPointF(r, y) : QPointF(r - 7, y), outward ? 1 : -1);
            else
                arrowHead(p, outward ? QPointF(l, y) : QPointF(l + 7, y), outward ? -1 : 1);
        });
    };
    // The order gives the documented indexes: 0 plain, 1 outward at the end, 2 inward at the end,
    // 3 inward at the start, 4 outward at the start.
    return {shape(false, false, false), shape(true, true, true), shape(true, true, false),
            shape(true, false, false), shape(true, false, true)};
}

QVector<QIcon> PropertyPictures::FillStyles() {
    const QSize s(PictureHeight + 2, PictureHeight + 2);
    enum Lines { None = 0, H = 1, V = 2, D1 = 4, D2 = 8 };
    auto fill = [s](bool solid, bool empty, int lines) {
        return drawn(s, [=](QPainter &p, QSizeF z) {
            // The 1.5 inset puts the 1-px outline on whole pixels and leaves a pixel of margin
            // around a 16x16 picture.
            const QRectF box(1.5, 1.5, z.width() - 3, z.height() - 3);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRect(box);
            if (solid)
                p.fillRect(box, kInk);
            p.save();
            p.setClipRect(box);
            p.setPen(QPen(kInk, 1));
            // t runs up to width plus height because a diagonal from (0,t) to (t,0) still crosses
            // the box after t passes one side. Horizontal and vertical lines check their own
            // bound, and the clip keeps every stroke inside the box.
            for (double t = 3.5; t < z.width() + z.height(); t += 3.5) {
                if ((lines & H) && t < z.height())
                    p.drawLine(QPointF(0, t), QPointF(z.width(), t));
                if ((lines & V) && t < z.width())
                    p.drawLine(QPointF(t, 0), QPointF(t, z.height()));
                if (lines & D1)
                    p.drawLine(QPointF(0, t), QPointF(t, 0));
                // D2 mirrors D1 top to bottom: it starts on the left edge at height minus t and
                // ends on the bottom edge at x = t.
                if (lines & D2)
                    p.drawLine(QPointF(0, z.height() - t), QPointF(t, z.height()));
            }
            p.restore();
            p.setPen(QPen(kInk, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(box);
            // "None" is the white box crossed by a red slash, to tell it apart from a white fill.
            if (empty) {
                p.setPen(QPen(QColor(0xD0, 0x30, 0x30), 1.3));
                p.drawLine(box.bottomLeft(), box.topRight());
            }
        });
    };
    return {fill(false, true, None), fill(true, false, None), fill(false, false, H | V),
            fill(false, false, V),   fill(false, false, H),   fill(false, false, D1 | D2),
            fill(false, false, D1),  fill(false, false, D2)};
}

QIcon PropertyPictures::ButtonIcon(const QString &name) {
    const QString path = QStringLiteral(":/icons/%1.svg").arg(name);
    // A missing resource gives a null QIcon, not a broken one, so callers can test isNull.
    return QFile::exists(path) ? QIcon(path) : QIcon();
}
