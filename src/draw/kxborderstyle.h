#pragma once

#include "swcolor.h"

#include <QRect>

#include <functional>

class QPainter;

// The four-sided border of a TkxPanel: each side is switched and coloured on its own, all
// share one width. Every setter stores only a real change and then raises OnChange.
class TkxBorderStyle {
  public:
    TkxBorderStyle() = default;
    TkxBorderStyle(const TkxBorderStyle &other);
    TkxBorderStyle &operator=(const TkxBorderStyle &other);

    bool Transparent() const { return transparent; }
    SwColor ColorLeft() const { return colorLeft; }
    bool DrawLeft() const { return drawLeft; }
    bool DrawRight() const { return drawRight; }
    bool DrawTop() const { return drawTop; }
    bool DrawBottom() const { return drawBottom; }
    int Width() const { return width; }
    SwColor ColorRight() const { return colorRight; }
    SwColor ColorTop() const { return colorTop; }
    SwColor ColorBottom() const { return colorBottom; }

    void SetTransparent(bool value);
    void SetColorLeft(SwColor value);
    void SetDrawLeft(bool value);
    void SetDrawRight(bool value);
    void SetDrawTop(bool value);
    void SetDrawBottom(bool value);
    void SetWidth(int value);
    void SetColorRight(SwColor value);
    void SetColorTop(SwColor value);
    void SetColorBottom(SwColor value);
    // Convenience for the common "same colour on every side".
    void SetColor(SwColor value);

    // Copies every value of `other` but keeps this object's OnChange; raises OnChange once
    // when anything differed.
    void Assign(const TkxBorderStyle &other);

    // Draws the enabled sides inside `rect` (right and bottom exclusive, as QRect's
    // x() + width()). Sides go top, left, bottom, right, so later sides cover earlier ones at
    // the corners. A side of width w occupies the w rows (or columns) next to the edge.
    void PaintBorder(QPainter &canvas, const QRect &rect) const;

    std::function<void()> OnChange;

  private:
    template <typename T> void setField(T &field, T value);
    bool sameValues(const TkxBorderStyle &other) const;

    bool transparent = true;
    SwColor colorLeft = 0;
    bool drawLeft = true;
    bool drawRight = true;
    bool drawTop = true;
    bool drawBottom = true;
    int width = 1;
    SwColor colorRight = 0;
    SwColor colorTop = 0;
    SwColor colorBottom = 0;
};
