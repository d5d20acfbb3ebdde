/*
 * Holds a panel's background style values and paints them. Every setter goes through setField,
 * which writes a value and raises OnChange only when the value differs. Copying takes all values
 * but clears OnChange, so a copy never calls back to the original's owner. Assign keeps its own
 * listener across the copy and raises it once. PaintBackground first fills the erase colour, then
 * the gradient, then the aligned image.
 */
#include "kxpanelstyle.h"

#include <QLinearGradient>
#include <QPainter>

// Delegates to operator=, so a copied style starts with no OnChange.
TkxPanelStyle::TkxPanelStyle(const TkxPanelStyle &other) {
    *this = other;
}

TkxPanelStyle &TkxPanelStyle::operator=(const TkxPanelStyle &other) {
    if (this == &other)
        return *this;
    backColor = other.backColor;
    backColor2 = other.backColor2;
    alphaBlending = other.alphaBlending;
    alphaBlending2 = other.alphaBlending2;
    gradientMode = other.gradientMode;
    font = other.font;
    image = other.image;
    hAlignment = other.hAlignment;
    vAlignment = other.vAlignment;
    // The listener is cleared rather than copied, because it belongs to the owner of the source
    // style.
    OnChange = nullptr;
    return *this;
}

// Equal values return early, so setting a field to its current value raises no OnChange.
template <typename T> void TkxPanelStyle::setField(T &field, const T &value) {
    if (field == value)
        return;
    field = value;
    if (OnChange)
        OnChange();
}

void TkxPanelStyle::SetBackColor(std::optional<SwColor> value) {
    setField(backColor, value);
}
void TkxPanelStyle::SetBackColor2(std::optional<SwColor> value) {
    setField(backColor2, value);
}
void TkxPanelStyle::SetAlphaBlending(quint8 value) {
    setField(alphaBlending, value);
}
void TkxPanelStyle::SetAlphaBlending2(quint8 value) {
    setField(alphaBlending2, value);
}
void TkxPanelStyle::SetGradientMode(TkxGradientMode value) {
    setField(gradientMode, value);
}
void TkxPanelStyle::SetFont(const QFont &value) {
    setField(font, value);
}
void TkxPanelStyle::SetImage(const QImage &value) {
    setField(image, value);
}
void TkxPanelStyle::SetHAlignment(Qt::Alignment value) {
    setField(hAlignment, value);
}
void TkxPanelStyle::SetVAlignment(Qt::Alignment value) {
    setField(vAlignment, value);
}

void TkxPanelStyle::SetGradient(SwColor from, SwColor to, TkxGradientMode mode) {
    // The three values are built on a copy, which has no listener, and passed to Assign. A change
    // to several of them raises OnChange once, not three times.
    TkxPanelStyle next(*this);
    next.backColor = from;
    next.backColor2 = to;
    next.gradientMode = mode;
    Assign(next);
}

bool TkxPanelStyle::sameValues(const TkxPanelStyle &o) const {
    return backColor == o.backColor && backColor2 == o.backColor2 && alphaBlending == o.alphaBlending &&
           alphaBlending2 == o.alphaBlending2 && gradientMode == o.gradientMode && font == o.font &&
           image == o.image && hAlignment == o.hAlignment && vAlignment == o.vAlignment;
}

void TkxPanelStyle::Assign(const TkxPanelStyle &other) {
    // Compares the nine value fields but not OnChange, so assigning an identical style raises
    // nothing.
    if (sameValues(other))
        return;
    // The listener is moved out because operator= clears OnChange. It is put back after the copy.
    auto listener = std::move(OnChange);
    *this = other;
    OnChange = std::move(listener);
    if (OnChange)
        OnChange();
}

void TkxPanelStyle::PaintBackground(QPainter &canvas, const QRect &rect, SwColor eraseColor) const {
    if (rect.isEmpty())
        return;
    // The erase colour is painted first so that translucent gradient colours blend over it and not
    // over what the canvas held before.
    canvas.fillRect(rect, swToQColor(eraseColor));
    const SwColor from = backColor.value_or(eraseColor);
    // An unset first colour falls back to the erase colour, and an unset second colour falls back
    // to the first. With only BackColor set, the fill is flat unless the two alpha values differ.
    const SwColor to = backColor2.value_or(from);

    // The gradient runs between the centres of the first and last pixel rows (or columns),
    // so both end colours appear exactly at the edges.
    const qreal l = rect.left() + 0.5, t = rect.top() + 0.5, r = rect.right() + 0.5, b = rect.bottom() + 0.5;
    QPointF start, stop;
    switch (gradientMode) {
    case gmHorizontal:
        start = {l, t};
        stop = {r, t};
        break;
    case gmVertical:
        start = {l, t};
        stop = {l, b};
        break;
    case gmForwardDiagonal:
        start = {l, t};
        stop = {r, b};
        break;
    case gmBackwardDiagonal:
        start = {r, t};
        stop = {l, b};
        break;
    }
    // The two points meet when the rectangle is one pixel across in the gradient's direction. For
    // example, a horizontal gradient in a rectangle one pixel wide gives l equal to r. That case
    // gets a flat fill in the first colour at the first alpha.
    if (start == stop) {
        canvas.fillRect(rect, swToQColor(from, alphaBlending));
    } else {
        QLinearGradient gradient(start, stop);
        gradient.setColorAt(0, swToQColor(from, alphaBlending));
        gradient.setColorAt(1, swToQColor(to, alphaBlending2));
        canvas.fillRect(rect, gradient);
    }

    if (!image.isNull()) {
        int x = rect.left();
        // Right takes precedence over HCenter. For example, a rect at x 0 with width 100 and a
        // centred image 40 wide gives x = 30. An image wider than the rectangle gets an x left of
        // the rectangle.
        if (hAlignment & Qt::AlignRight)
            x = rect.x() + rect.width() - image.width();
        else if (hAlignment & Qt::AlignHCenter)
            x = rect.x() + (rect.width() - image.width()) / 2;
        int y = rect.top();
        if (vAlignment & Qt::AlignBottom)
            y = rect.y() + rect.height() - image.height();
        else if (vAlignment & Qt::AlignVCenter)
            y = rect.y() + (rect.height() - image.height()) / 2;
        canvas.drawImage(QPoint(x, y), image);
    }
}
