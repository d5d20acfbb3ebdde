#pragma once

#include <QString>

// The little the program needs from the X server directly. Every function does nothing
// (or answers false) when the program does not run on X11.
namespace X11Windows {

bool Available();
// Unmaps / maps every top-level window whose title is exactly `title`. Returns how many
// windows were found.
int HideTopLevelWindow(const QString &title);
int ShowTopLevelWindow(const QString &title);
// Maps and raises the desktop's panel (a dock window), if the desktop has one.
bool ActivateTaskBar();
// True while a compositing manager runs, so that translucent windows really are.
bool CompositingActive();

} // namespace X11Windows
