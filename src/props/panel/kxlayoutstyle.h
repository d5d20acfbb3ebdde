#pragma once

#include <QColor>
#include <QFont>

// The look of the property panel's layout control, named once.
namespace LayoutStyle {
// Group captions and item captions: Tahoma, 9 pixels.
QFont CaptionFont();
// Group caption colour 1083241 and group background 15461355 (0x00BBGGRR values).
QColor GroupCaptionColor();
QColor GroupBackground();
// Space between items, and the root area's margins.
constexpr int ItemSpacing = 2;
constexpr int RootMarginX = 6;
constexpr int RootMarginY = 2;
// A captioned group's margins around its content.
constexpr int GroupMargin = 4;
} // namespace LayoutStyle
