/*
 * Fill colour and pattern of one object; the defaults are colour 0xFFFFFF and pattern index 0.
 */
#pragma once

#include "kxvectprophelper.h"

#include "swcolor.h"

// Fill colour and pattern.
class TkxVectPropBrushHelper : public TkxVectPropHelper {
  public:
    void ReadObject(VectorLayer *Layer, int Object) override;
    void ShowValues(TPropertyPanelHost *Toolbar) override;

    SwColor BrushColor = 0xFFFFFF;
    quint8 BrushStyle = 0;
};
