/*
 * Holds a border style made of a transparency flag, a width, and a draw flag and a colour for each
 * of the four sides. An optional OnChange callback fires whenever a setter actually changes a
 * value. Copying passes the values but never the listener. Assign keeps the target's own listener
 * and fires it at most once. PaintBorder draws the enabled sides as solid bands inside the given
 * rectangle.
 */
#include "kxborderstyle.h"

#include <QPainter>

TkxBorderStyle::TkxBorderStyle(const TkxBorderStyle &other) {
    *this = other;
}

TkxBorderStyle &TkxBorderStyle::operator=(const TkxBorderStyle &other) {
    if (this == &other)
        return *this;
    // The copy leaves OnChange empty, even on the left-hand side of an assignment.
    transparent = other.transparent;
    colorLeft = other.colorLeft;
    drawLeft = other.drawLeft;
    drawRight = other.drawRight;
    drawTop = other.drawTop;
    drawBottom = other.drawBottom;
    width = other.width;
    colorRight = other.colorRight;
    colorTop = other.colorTop;
    colorBottom = other.colorBottom;
    // A copy is a value; whoever owns it decides who listens.
    OnChange = nullptr;
    return *this;
}

template <typename T> void TkxBorderStyle::setField(T &field, T value) {
    // Setting an equal value does nothing, so listeners see only real changes.
    if (field == value)
        return;
    field = value;
    if (OnChange)
        OnChange();
}

void TkxBorderStyle::SetTransparent(bool value) {
    setField(transparent, value);
}
void TkxBorderStyle::SetColorLeft(SwColor value) {
    setField(colorLeft, value);
}
void TkxBorderStyle::SetDrawLeft(bool value) {
    setField(drawLeft, value);
}
void TkxBorderStyle::SetDrawRight(bool value) {
    setField(drawRight, value);
}
void TkxBorderStyle::SetDrawTop(bool value) {
    setField(drawTop, value);
}
void TkxBorderStyle::SetDrawBottom(bool value) {
    setField(drawBottom, value);
}
void TkxBorderStyle::SetWidth(int value) {
    setField(width, value);
}
void TkxBorderStyle::SetColorRight(SwColor value) {
    setField(colorRight, value);
}
void TkxBorderStyle::SetColorTop(SwColor value) {
    setField(colorTop, value);
}
void TkxBorderStyle::SetColorBottom(SwColor value) {
    setField(colorBottom, value);
}

void TkxBorderStyle::SetColor(SwColor value) {
    // Works on a copy so that changing all four colours fires OnChange at most once, through
    // Assign.
    TkxBorderStyle next(*this);
    next.colorLeft = next.colorRight = next.colorTop = next.colorBottom = value;
    Assign(next);
}

bool TkxBorderStyle::sameValues(const TkxBorderStyle &o) const {
    return transparent == o.transparent && colorLeft == o.colorLeft && drawLeft == o.drawLeft &&
           drawRight == o.drawRight && drawTop == o.drawTop && drawBottom == o.drawBottom &&
           width == o.width && colorRight == o.colorRight && colorTop == o.colorTop &&
           colorBottom == o.colorBottom;
}

void TkxBorderStyle::Assign(const TkxBorderStyle &other) {
    if (sameValues(other))
        return;
    // The listener is set aside because operator= clears OnChange. It is put back afterwards and
    // called once.
    auto listener = std::move(OnChange);
    *this = other;
    OnChange = std::move(listener);
    if (OnChange)
        OnChange();
}

void TkxBorderStyle::PaintBorder(QPainter &canvas, const QRect &rect) const {
    if (transparent || width <= 0)
        return;
    const int L = rect.x(), T = rect.y();
    const int R = rect.x() + rect.width(), B = rect.y() + rect.height();
    const int w = width;
    const int h = w / 2;
    // Bands are kept inside the rectangle. For w = 3, h = 1 and d = 2, so on rows 0..99 the top
    // band covers 0..2 and the bottom band covers 97..99. For w = 4, h = d = 2, so the bands cover
    // 0..3 and 96..99.
    const int d = (w % 2 == 0) ? h : h + 1;
    // A line of width w centred on c covers c - w/2 .. c - w/2 + w - 1; the line leaves
    // out its end point, so it spans [start, end).
    auto horizontal = [&](int y, SwColor c) { canvas.fillRect(QRect(L, y - h, R - L, w), swToQColor(c)); };
    auto vertical = [&](int x, SwColor c) { canvas.fillRect(QRect(x - h, T, w, B - T), swToQColor(c)); };
    // save and restore keep the clip from spreading to the caller's later drawing.
    canvas.save();
    canvas.setClipRect(rect, Qt::IntersectClip);
    if (drawTop)
        horizontal(T + h, colorTop);
    if (drawLeft)
        vertical(L + h, colorLeft);
    if (drawBottom)
        horizontal(B - d, colorBottom);
    if (drawRight)
        vertical(R - d, colorRight);
    canvas.restore();
}
