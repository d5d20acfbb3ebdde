/*
 * Implements the panel's property setters and its painting. Most setters store a changed value and
 * repaint, and do nothing when the value is equal. The style and border style report their own
 * changes through OnChange callbacks, which the constructor installs and the destructor removes.
 * Both paintEvent and PaintTo go through the virtual Paint: it draws the background unless the
 * panel is transparent, then always draws the border.
 */
#include "kxpanel.h"

#include <QPaintEvent>
#include <QPainter>

TkxPanel::TkxPanel(QWidget *parent) : QWidget(parent) {
    // The starting colour is the palette's window colour, converted to the 0x00BBGGRR form.
    color = swFromQColor(palette().color(QPalette::Window));
    style.OnChange = [this] { StyleChanged(); };
    borderStyle.OnChange = [this] { BorderStyleChanged(); };
}

TkxPanel::~TkxPanel() {
    // The callbacks capture this panel; nothing may call them while it is torn down.
    style.OnChange = nullptr;
    borderStyle.OnChange = nullptr;
}

void TkxPanel::SetStyle(const TkxPanelStyle *value) {
    // Goes through Assign, so the panel's own OnChange stays installed and repaints once if any
    // value differs. A null pointer or the panel's own style is ignored.
    if (value && value != &style)
        style.Assign(*value);
}

void TkxPanel::SetUseStyle(bool value) {
    if (useStyle == value)
        return;
    useStyle = value;
    update();
}

void TkxPanel::SetBorderStyle(const TkxBorderStyle *value) {
    if (value && value != &borderStyle)
        borderStyle.Assign(*value);
}

void TkxPanel::SetTransparent(bool value) {
    if (transparent == value)
        return;
    transparent = value;
    update();
}

void TkxPanel::SetColor(SwColor value) {
    if (color == value)
        return;
    color = value;
    update();
}

void TkxPanel::SetCaption(const QString &value) {
    if (caption == value)
        return;
    caption = value;
    update();
}

void TkxPanel::SetBorderWidth(int value) {
    // Negative widths become 0. Unlike the other setters, this one repaints even when the value is
    // unchanged.
    borderWidth = qMax(0, value);
    update();
}

QRect TkxPanel::InnerRect() const {
    // For example, a 100x50 panel with border width 5 gives a 90x40 rectangle at (5,5).
    return rect().adjusted(borderWidth, borderWidth, -borderWidth, -borderWidth);
}

void TkxPanel::StyleChanged() {
    update();
}

void TkxPanel::BorderStyleChanged() {
    update();
}

void TkxPanel::paintEvent(QPaintEvent *) {
    QPainter canvas(this);
    Paint(canvas);
}

void TkxPanel::PaintTo(QPainter &canvas) {
    Paint(canvas);
}

void TkxPanel::Paint(QPainter &canvas) {
    const QRect client = rect();
    if (!transparent) {
        if (useStyle) {
            style.PaintBackground(canvas, client, color);
        } else {
            canvas.fillRect(client, swToQColor(color));
            // The default caption is a single space, so by default no text is drawn.
            if (!caption.trimmed().isEmpty()) {
                canvas.setPen(palette().color(QPalette::WindowText));
                canvas.drawText(client, Qt::AlignCenter, caption);
            }
        }
    }
    // The border is painted even when the panel is transparent.
    borderStyle.PaintBorder(canvas, client);
}
