#pragma once

#include <QRect>

#include <optional>

// Keeps a window being dragged inside the desktop rectangle (the union of all monitors):
// an edge beyond the left (top) is pulled back first, else one beyond the right (bottom).
// The size never changes.
QRect WMMoving(const QRect &moving, const QRect &desktop);

// The toolbar's two resting places: on screen, or parked below the screen with the top to
// return to. Being parked is kept apart from any real top, so a toolbar on a monitor above
// the primary one (a negative top) comes back too.
class TToolbarParking {
  public:
    bool IsParked() const { return savedTop.has_value(); }
    std::optional<int> SavedTop() const { return savedTop; }

    // "Hide / Show": parks an on-screen toolbar, returns a parked one. Returns the new top.
    int Toggle(int currentTop, int parkedTop);
    // Parks only a toolbar that is on screen; a parked one stays where it is.
    int Park(int currentTop, int parkedTop);
    // Returns a parked toolbar; an on-screen one keeps `currentTop`.
    int Unpark(int currentTop);

  private:
    std::optional<int> savedTop;
};
