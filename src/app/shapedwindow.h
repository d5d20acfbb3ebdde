#pragma once

#include <QRegion>

class QWidget;

// Windows that show only part of their rectangle (the splash, the About window). With a
// compositing manager they are truly translucent; without one, a window mask cuts away
// what must not show.
namespace ShapedWindow {

// Call before the window is first shown.
void Prepare(QWidget *window);
// `visible` is what should show, in window coordinates.
void SetVisibleRegion(QWidget *window, const QRegion &visible);
QRegion OpaqueRegion(const QPixmap &picture, const QPoint &at);

} // namespace ShapedWindow
