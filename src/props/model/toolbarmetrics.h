#pragma once

// The toolbar's fixed sizes, named once for every part that sizes or measures it.
namespace ToolbarMetrics {
// The client width of the toolbar with only its main bar (and the pen and hand layouts).
constexpr int MainBarWidth = 277;
// The toolbar's height with only its main bar (Mouse mode).
constexpr int MainBarHeight = 45;
} // namespace ToolbarMetrics
