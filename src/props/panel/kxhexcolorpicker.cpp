/*
 * Colour picker painted as a honeycomb of hexagonal cells with a row of greys and a swatch of the
 * selected colour. The constructor builds each cell's centre, radius and colour once; painting,
 * hit testing in CellAt and tooltips all use the same hexagon geometry. A left click on a cell
 * selects its colour and emits changed, while SetSelectedColor only repaints. The hovered index
 * follows the mouse through mouse tracking and is reset to -1 when the pointer leaves.
 */
#include "kxhexcolorpicker.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace {

constexpr double kRadius = 5.0;     // honeycomb cell, centre to corner
constexpr int kRings = 5;           // rings around the centre cell
constexpr double kGreyRadius = 4.6; // the grey row's cells
constexpr int kGreys = 9;

// Ring 0 is the white centre.
SwColor honeycombColor(int ring, double angle) {
    if (ring == 0)
        return 0xFFFFFF;
    // Hue from the angle; lighter tints inside, full colour in the middle, darker outside.
    const double hue = std::fmod(angle / (2 * M_PI) + 1.0, 1.0);
    // Saturation 1/3 on ring 1 and 2/3 on ring 2 gives tints; from ring 3 on, the colour is full.
    const double sat = std::min(1.0, ring / 3.0);
    // Value is 1 up to ring 3, then 0.72 on ring 4 and 0.44 on ring 5.
    const double val = ring <= 3 ? 1.0 : 1.0 - (ring - 3) * 0.28;
    return swFromQColor(QColor::fromHsvF(float(hue), float(sat), float(val)));
}

} // namespace

TkxHexColorPicker::TkxHexColorPicker(QWidget *parent) : QWidget(parent) {
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const double w = std::sqrt(3.0) * kRadius; // distance between neighbour centres
    // The honeycomb's centre: cx = 11 × 8.66 / 2 + 1 ≈ 48.6 and cy = 5 × 8.5 + 1 = 43.5.
    const double cx = (2 * kRings + 1) * w / 2.0 + 1, cy = kRadius * (1.5 * kRings + 1) + 1;
    // Axial coordinates of a hexagon of cells.
    for (int r = -kRings; r <= kRings; ++r) {
        for (int q = -kRings; q <= kRings; ++q) {
            const int s = -q - r;
            // The hex distance from the centre; square corners beyond five rings are skipped,
            // leaving 91 cells.
            const int ring = std::max({std::abs(q), std::abs(r), std::abs(s)});
            if (ring > kRings)
                continue;
            // Pointy-top layout: rows lie 1.5 radii apart and each row is offset by half a cell
            // width per step of r.
            const QPointF c(cx + w * (q + r / 2.0), cy + 1.5 * kRadius * r);
            const double angle = std::atan2(c.y() - cy, c.x() - cx);
            // The drawn radius is 0.4 smaller than the spacing, which leaves a gap between cells
            // where CellAt finds none.
            cells.append({c, kRadius - 0.4, honeycombColor(ring, angle)});
        }
    }
    // The greys, from white to black, in one row under the honeycomb.
    const double gw = std::sqrt(3.0) * kGreyRadius;
    const double gy = cy + kRadius * (1.5 * kRings + 1) + kGreyRadius + 2;
    for (int i = 0; i < kGreys; ++i) {
        // Integer steps from 255 to 0: 255, 224, 192, and so on down to 0 for i = 8.
        const int v = 255 - i * 255 / (kGreys - 1);
        cells.append({QPointF(1 + gw / 2 + i * gw, gy), kGreyRadius - 0.3, swRgb(v, v, v)});
    }
}

QSize TkxHexColorPicker::sizeHint() const {
    const double w = std::sqrt(3.0) * kRadius;
    const int width = int(std::ceil((2 * kRings + 1) * w)) + 2;
    // With the constants this is width ceil(95.3) + 2 = 98 and height ceil(98.2) + 2 = 101.
    const int height = int(std::ceil(kRadius * (3 * kRings + 2) + 2 * kGreyRadius + 4)) + 2;
    return QSize(width, height);
}

void TkxHexColorPicker::SetSelectedColor(SwColor color) {
    // Only the low 24 bits are kept and compared; nothing is emitted, and an unchanged colour does
    // not repaint.
    color &= 0xFFFFFF;
    if (selected == color)
        return;
    selected = color;
    update();
}

QString TkxHexColorPicker::HintFor(SwColor color) const {
    const QColor c = swToQColor(color);
    QString hint = hintFormat;
    // %hex becomes six upper-case hex digits, so orange 255,128,0 gives FF8000; %r, %g and %b
    // become decimal values.
    hint.replace(QStringLiteral("%hex"), QStringLiteral("%1%2%3")
                                             .arg(c.red(), 2, 16, QLatin1Char('0'))
                                             .arg(c.green(), 2, 16, QLatin1Char('0'))
                                             .arg(c.blue(), 2, 16, QLatin1Char('0'))
                                             .toUpper());
    hint.replace(QStringLiteral("%r"), QString::number(c.red()));
    hint.replace(QStringLiteral("%g"), QString::number(c.green()));
    hint.replace(QStringLiteral("%b"), QString::number(c.blue()));
    // A carriage return in the format starts a new line of the tooltip.
    hint.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return hint;
}

QPolygonF TkxHexColorPicker::hexagon(const Cell &c) const {
    QPolygonF poly;
    for (int i = 0; i < 6; ++i) {
        // Corners at -30°, 30° and so on up to 270°, matching the pointy-top cell layout.
        const double a = M_PI / 180.0 * (60 * i - 30); // pointy top
        poly << c.center + QPointF(c.radius * std::cos(a), c.radius * std::sin(a));
    }
    return poly;
}

QRectF TkxHexColorPicker::swatchRect() const {
    const QSize s = sizeHint();
    const double gw = std::sqrt(3.0) * kGreyRadius;
    // Measured from sizeHint, not from the widget's actual size: left ≈ 1 + 9 × 7.97 + 3 ≈ 75.7,
    // the swatch about 20 wide beside the grey row.
    const double left = 1 + kGreys * gw + 3;
    const double top = s.height() - 2 * kGreyRadius - 3;
    return QRectF(left, top, std::max(6.0, s.width() - left - 2), 2 * kGreyRadius + 1);
}

int TkxHexColorPicker::CellAt(const QPointF &pos) const {
    for (int i = 0; i < cells.size(); ++i) {
        // Returns the first cell whose hexagon holds the point, and -1 in the gaps and outside.
        if (hexagon(cells[i]).containsPoint(pos, Qt::OddEvenFill))
            return i;
    }
    return -1;
}

void TkxHexColorPicker::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    int selectedCell = -1;
    for (int i = 0; i < cells.size(); ++i) {
        const Cell &c = cells[i];
        p.setPen(QPen(QColor(0, 0, 0, 40), 0.6));
        p.setBrush(swToQColor(c.color));
        p.drawPolygon(hexagon(c));
        // Only the first cell with the selected colour is marked, so white marks the centre cell
        // and not the white grey.
        if (c.color == selected && selectedCell < 0)
            selectedCell = i;
    }
    // A wide white stroke under a thin dark one keeps the outline visible on light and dark cells
    // alike.
    auto outline = [&](int i, const QColor &inner) {
        const QPolygonF h = hexagon(cells[i]);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 2.2));
        p.drawPolygon(h);
        p.setPen(QPen(inner, 1.1));
        p.drawPolygon(h);
    };
    if (hovered >= 0)
        outline(hovered, QColor(90, 90, 90));
    // Drawn after the hover outline, so the selection stays on top when both mark one cell.
    if (selectedCell >= 0)
        outline(selectedCell, QColor(20, 20, 20));
    // The selected colour, also when no cell has it.
    const QRectF sw = swatchRect();
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(swToQColor(selected));
    p.drawRoundedRect(sw.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}

void TkxHexColorPicker::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int i = CellAt(event->position());
    if (i < 0)
        return;
    // Selects the cell's colour and emits changed even when it equals the current selection.
    selected = cells[i].color;
    update();
    emit changed();
}

void TkxHexColorPicker::mouseMoveEvent(QMouseEvent *event) {
    const int i = CellAt(event->position());
    if (i != hovered) {
        hovered = i;
        update();
    }
}

void TkxHexColorPicker::leaveEvent(QEvent *) {
    hovered = -1;
    update();
}

bool TkxHexColorPicker::event(QEvent *e) {
    if (e->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(e);
        const int i = CellAt(help->pos());
        if (i >= 0)
            QToolTip::showText(help->globalPos(), HintFor(cells[i].color), this);
        else if (swatchRect().contains(help->pos()))
            QToolTip::showText(help->globalPos(), HintFor(selected), this);
        else
            QToolTip::hideText();
        // The tooltip event is always consumed here, so the base class never shows its own
        // tooltip.
        return true;
    }
    return QWidget::event(e);
}
