// Text boxes: one line of text in a box, the text turned by FontAngle about the box's
// centre, the box upright. Memos share the layout (vectkindmemo.cpp).
#include "vectrendersupport.h"

#include <QFontMetricsF>
#include <QRegularExpression>

namespace vectdraw {

namespace {

void draw(QPainter &p, const VectObject &o, const VectRenderContext &) {
    drawTextKind(p, o);
}

QRectF bounds(const VectObject &o, const VectRenderContext &) {
    return textGeomBounds(o, textGeom(o));
}

} // namespace

TextGeom textGeom(const VectObject &o) {
    TextGeom g;
    g.box = centreRect(o);
    const double pad = (hasPen(o) ? penWidthOf(o) / 2.0 : 0.0) + 4.0;
    g.pad = pad;
    g.textRect = g.box.adjusted(pad, pad, -pad, -pad);
    if (g.textRect.width() < 0)
        g.textRect.setWidth(0);
    if (g.textRect.height() < 0)
        g.textRect.setHeight(0);
    g.font = objectFont(o);
    if (o.kind == vkMemo) {
        g.flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip;
    } else {
        g.flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip;
        g.turn = rotationAbout(g.box.center(), o.fontAngle);
    }
    return g;
}

QRectF textGeomBounds(const VectObject &o, const TextGeom &g) {
    const double m = hasPen(o) ? penWidthOf(o) : 0.0;
    QRectF r = g.box.adjusted(-m, -m, m, m);
    if (!o.text.isEmpty())
        r = r.united(g.turn.mapRect(textExtent(g.font, g.textRect, g.flags, o.text)));
    return r;
}

void drawTextKind(QPainter &p, const VectObject &o) {
    const TextGeom g = textGeom(o);
    p.save();
    if (hasPen(o) || o.brushStyle != bsClear) {
        const QRectF r = hasPen(o) ? g.box : areaRect(o);
        fillAndStroke(p, makeBrush(o.brushColor, o.brushStyle),
                      makePen(o, penWidthOf(o), Qt::SquareCap, Qt::MiterJoin), r, [&] { p.drawRect(r); });
    }
    if (!o.text.isEmpty()) {
        // The text keeps the pen colour even when the outline is switched off.
        p.setPen(swToQColor(o.penColor));
        p.setFont(g.font);
        p.setTransform(g.turn, true);
        p.drawText(g.textRect, g.flags, o.text);
    }
    p.restore();
}

const VectKindRenderer TextRenderer{draw, withAaMargin<bounds>, areaRect, boxDistance};

} // namespace vectdraw

using namespace vectdraw;

QSize vectTextFitSize(const VectObject &o) {
    if ((o.kind != vkText && o.kind != vkMemo) || o.text.isEmpty())
        return QSize(0, 0);
    const TextGeom g = textGeom(o);
    // The box's size beyond the text area: padding on both sides, the outline through the
    // edge pixels' centres, and a pixel for rounding.
    const double frame = 2 * g.pad + 2;
    if (o.kind == vkText) {
        const QSizeF t = textSize(g.font, o.text);
        return QSize(int(std::ceil(t.width() + frame)), int(std::ceil(t.height() + frame)));
    }
    // A memo wraps at word boundaries: as wide as its widest word, as high as its wrapped text.
    double widest = 0;
    for (const QString &word : o.text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, textSize(g.font, word).width());
    const double width = std::max(widest, g.textRect.width());
    double height = textSize(g.font, o.text).height();
    if (fontsUsable())
        height = QFontMetricsF(g.font).boundingRect(QRectF(0, 0, width, 1e6), g.flags, o.text).height();
    return QSize(int(std::ceil(widest + frame)), int(std::ceil(height + frame)));
}
