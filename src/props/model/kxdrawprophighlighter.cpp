/*
 * Reads the quick-pen layout from layoutFolder, then sets stroke transparency to 127, about half
 * of 255.
 */
#include "kxdrawprophighlighter.h"

TkxDrawPropHighlighter::TkxDrawPropHighlighter(const QString &layoutFolder) : TkxDrawQuick(layoutFolder) {
    StrokeTransparency = 127;
}
