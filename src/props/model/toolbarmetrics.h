#pragma once

// The toolbar's fixed sizes, named once for every part that sizes or measures it.
namespace ToolbarMetrics {
// The client width of the toolbar with only its main bar (and the pen and hand layouts).
constexpr int MainBarWidth = 277;
// The toolbar's height with only its main bar (Mouse mode).
constexpr int MainBarHeight = 45;
// The property panel's layouts are measured beside the Shapes dock; in Designer the toolbar
// grows by DesignerExtraWidth, and the Designer dock takes all of it (its two bars need a
// little less) so that the panel keeps the width its layout was made for.
constexpr int ShapesDockWidth = 51;
constexpr int DesignerExtraWidth = 27;
constexpr int DesignerDockWidth = ShapesDockWidth + DesignerExtraWidth;
} // namespace ToolbarMetrics
