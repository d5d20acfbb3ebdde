#pragma once

#include "swcolor.h"

#include <QFont>
#include <QImage>

#include <functional>
#include <optional>

class QPainter;
class QRect;

enum TkxGradientMode { gmHorizontal, gmVertical, gmForwardDiagonal, gmBackwardDiagonal };

// The gradient background of a TkxPanel. Unset colours fall back to the erase colour, so a
// style with only BackColor paints a plain fill.
class TkxPanelStyle {
  public:
    TkxPanelStyle() = default;
    TkxPanelStyle(const TkxPanelStyle &other);
    TkxPanelStyle &operator=(const TkxPanelStyle &other);

    std::optional<SwColor> BackColor() const { return backColor; }
    std::optional<SwColor> BackColor2() const { return backColor2; }
    quint8 AlphaBlending() const { return alphaBlending; }
    quint8 AlphaBlending2() const { return alphaBlending2; }
    TkxGradientMode GradientMode() const { return gradientMode; }
    QFont Font() const { return font; }
    QImage Image() const { return image; }
    Qt::Alignment HAlignment() const { return hAlignment; }
    Qt::Alignment VAlignment() const { return vAlignment; }

    void SetBackColor(std::optional<SwColor> value);
    void SetBackColor2(std::optional<SwColor> value);
    void SetAlphaBlending(quint8 value);
    void SetAlphaBlending2(quint8 value);
    void SetGradientMode(TkxGradientMode value);
    void SetFont(const QFont &value);
    void SetImage(const QImage &value);
    void SetHAlignment(Qt::Alignment value);
    void SetVAlignment(Qt::Alignment value);
    // Both colours and the direction in one change.
    void SetGradient(SwColor from, SwColor to, TkxGradientMode mode);

    // Copies every value but keeps this object's OnChange; raises it once on a difference.
    void Assign(const TkxPanelStyle &other);

    // Fills `rect` with `eraseColor`, then the gradient with its alpha values over it, then
    // the image placed by the two alignments.
    void PaintBackground(QPainter &canvas, const QRect &rect, SwColor eraseColor) const;

    std::function<void()> OnChange;

  private:
    template <typename T> void setField(T &field, const T &value);
    bool sameValues(const TkxPanelStyle &other) const;

    std::optional<SwColor> backColor;
    std::optional<SwColor> backColor2;
    quint8 alphaBlending = 255;
    quint8 alphaBlending2 = 255;
    TkxGradientMode gradientMode = gmHorizontal;
    QFont font;
    QImage image;
    Qt::Alignment hAlignment = Qt::AlignLeft;
    Qt::Alignment vAlignment = Qt::AlignTop;
};
