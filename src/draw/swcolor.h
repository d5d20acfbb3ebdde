#pragma once

#include <QColor>
#include <QtGlobal>

// Colours travel through the program as 0x00BBGGRR values (red in the low byte), the
// form the document files and palettes store. They become QColor only where painting happens.
using SwColor = quint32;

inline QColor swToQColor(SwColor c, int alpha = 255) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF), alpha);
}

inline SwColor swFromQColor(const QColor &c) {
    return SwColor(c.red()) | (SwColor(c.green()) << 8) | (SwColor(c.blue()) << 16);
}

inline SwColor swRgb(int r, int g, int b) {
    return SwColor(r & 0xFF) | (SwColor(g & 0xFF) << 8) | (SwColor(b & 0xFF) << 16);
}
