/*
 * Ellipse binding; beyond the filled base it adds only its layout name.
 */
#pragma once

#include "kxvectpropbrushbase.h"

// An ellipse.
class TkxVectPropEllipse : public TkxVectPropBrushBase {
  public:
    explicit TkxVectPropEllipse(const QString &layoutFolder = QString());
    QString LayoutName() const override;
};
