/*
 * Keeps a dragged rectangle inside the desktop, and remembers the top a parked toolbar returns to.
 * TToolbarParking is parked exactly while savedTop holds a value.
 */
#include "toolbarplacement.h"

// Example: desktop (0,0,1920,1080), moving (1900,10,100,50). Since 1900+100 > 1920, the left edge
// moves to 1820. A rectangle wider than the desktop that starts inside it ends up with its left
// edge before desktop.x().
QRect WMMoving(const QRect &moving, const QRect &desktop) {
    QRect r = moving;
    // Right and bottom are exclusive edges here, as x() + width().
    if (r.x() < desktop.x())
        r.moveLeft(desktop.x());
    else if (r.x() + r.width() > desktop.x() + desktop.width())
        r.moveLeft(desktop.x() + desktop.width() - r.width());
    if (r.y() < desktop.y())
        r.moveTop(desktop.y());
    else if (r.y() + r.height() > desktop.y() + desktop.height())
        r.moveTop(desktop.y() + desktop.height() - r.height());
    return r;
}

int TToolbarParking::Toggle(int currentTop, int parkedTop) {
    return IsParked() ? Unpark(currentTop) : Park(currentTop, parkedTop);
}

int TToolbarParking::Park(int currentTop, int parkedTop) {
    if (IsParked())
        return currentTop;
    // Storing the top is what marks the toolbar as parked, so a stored top of -300 (a monitor
    // above) still counts as parked.
    savedTop = currentTop;
    return parkedTop;
}

int TToolbarParking::Unpark(int currentTop) {
    if (!IsParked())
        return currentTop;
    // The stored top comes back and the parked state clears, so a second Unpark returns currentTop
    // unchanged.
    const int top = *savedTop;
    savedTop.reset();
    return top;
}
