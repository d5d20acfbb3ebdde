#pragma once

#include "kxvectpropbase.h"

// A ruler: pen, transparency and shadow only.
class TkxVectPropRuler : public TkxVectPropBase {
  public:
    explicit TkxVectPropRuler(const QString &layoutFolder = QString());
    QString LayoutName() const override;
};
