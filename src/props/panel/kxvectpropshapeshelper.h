#pragma once

#include "kxvectprophelper.h"

#include <QtGlobal>

// The shapes at the start and the end of a line: 0 none, 1 arrow in, 2 arrow out.
class TkxVectPropShapesHelper : public TkxVectPropHelper {
  public:
    void ReadObject(VectorLayer *Layer, int Object) override;
    void ShowValues(TPropertyPanelHost *Toolbar) override;

    quint8 BeginShape = 0;
    quint8 EndShape = 0;
};
