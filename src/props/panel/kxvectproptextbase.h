/*
 * Shared base of the font kinds. It adds a font helper, which ReadObject and ShowValues call after
 * the fill values. Only subclasses can construct it.
 */
#pragma once

#include "kxvectpropbrushbase.h"
#include "kxvectpropfonthelper.h"

#include <memory>

// Kinds with a font.
class TkxVectPropTextBase : public TkxVectPropBrushBase {
  public:
    void ReadObject(VectorLayer *Layer, int Object) override;
    void ShowValues(TPropertyPanelHost *Toolbar) override;

    std::unique_ptr<TkxVectPropFontHelper> FontHelper = std::make_unique<TkxVectPropFontHelper>();

  protected:
    TkxVectPropTextBase() = default;
};
