#pragma once

#include <QStringList>

// The quick-pen palette's colours in cell order, eight cells per row, written as the palette
// file writes them ("$00BBGGRR"). A palette file, when present, replaces this list.
QStringList defaultQuickPaletteColors();
