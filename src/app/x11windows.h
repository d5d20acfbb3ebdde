#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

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
// Puts the top-level `window` (one that bypasses the window manager) directly below
// `sibling`, or below the frame a window manager put around it. False without X11.
bool StackBelow(quintptr window, quintptr sibling);
// Whether the X server holds the first (left) pointer button down right now; empty without
// X11. Asked of the server, so a release that went to no window of ours still counts.
std::optional<bool> LeftButtonDown();

} // namespace X11Windows
