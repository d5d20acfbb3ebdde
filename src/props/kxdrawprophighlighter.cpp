/*
 * Highlighter preset constructor: the pen's defaults, with stroke transparency set to 127, near
 * the middle of 0..255.
 */
#include "kxdrawprophighlighter.h"

TkxDrawPropHighlighter::TkxDrawPropHighlighter() {
    StrokeTransparency = 127;
}
