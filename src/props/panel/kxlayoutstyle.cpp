/*
 * Builds the layout control's caption font and group colours; the colours are stored as SwColor
 * values and converted with swToQColor.
 */
#include "kxlayoutstyle.h"

#include "swcolor.h"

QFont LayoutStyle::CaptionFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(9);
    return font;
}

QColor LayoutStyle::GroupCaptionColor() {
    return swToQColor(1083241);
}

QColor LayoutStyle::GroupBackground() {
    return swToQColor(15461355);
}
