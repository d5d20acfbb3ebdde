/*
 * Returns the built-in quick-pen palette: forty colour strings, five rows of eight cells, in the
 * same notation the palette file uses.
 */
#include "drawquickpalette.h"

QStringList defaultQuickPaletteColors() {
    return {
        // clang-format off
        "$00000000", "$00808080", "$00800000", "$00800080", "$00000080", "$00008080", "$00008000", "$00808000",
        "$00191919", "$00999999", "$00C00000", "$00C000C0", "$000000C0", "$0000C0C0", "$0000C000", "$00C0C000",
        "$00323232", "$00B2B2B2", "$00FF0000", "$00FF00FF", "$000000FF", "$0000FFFF", "$0000FF00", "$00FFFF00",
        "$004B4B4B", "$00CBCBCB", "$00FF6464", "$00FF64FF", "$006464FF", "$0064FFFF", "$0064FF64", "$00FFFF64",
        "$00646464", "$00FFFFFF", "$00FFC8C8", "$00FFC8FF", "$00C8C8FF", "$00C8FFFF", "$00C8FFC8", "$00FFFFC8",
        // clang-format on
    };
}
