#pragma once

#include "kxvectprophelper.h"

#include <QtGlobal>

// The text's rotation in whole degrees.
class TkxVectPropFontAngleHelper : public TkxVectPropHelper {
  public:
    void ReadObject(VectorLayer *Layer, int Object) override;
    void ShowValues(TPropertyPanelHost *Toolbar) override;

    qint32 FontAngle = 0;
};
