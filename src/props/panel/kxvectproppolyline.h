/*
 * Polyline binding: the base pen and shadow values under its own layout.
 */
#pragma once

#include "kxvectpropbase.h"

// An open polyline.
class TkxVectPropPolyline : public TkxVectPropBase {
  public:
    explicit TkxVectPropPolyline(const QString &layoutFolder = QString());
    QString LayoutName() const override;
};
