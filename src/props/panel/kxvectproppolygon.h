/*
 * Polygon binding: the filled kinds' values under its own stored layout.
 */
#pragma once

#include "kxvectpropbrushbase.h"

// A closed polyline.
class TkxVectPropPolygon : public TkxVectPropBrushBase {
  public:
    explicit TkxVectPropPolygon(const QString &layoutFolder = QString());
    QString LayoutName() const override;
};
