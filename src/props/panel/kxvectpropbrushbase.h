/*
 * Shared base of the filled kinds: it owns a brush helper for fill colour and pattern, overrides
 * the width correction, and only subclasses can construct it.
 */
#pragma once

#include "kxvectpropbase.h"
#include "kxvectpropbrushhelper.h"

#include <memory>

// Kinds with a fill.
class TkxVectPropBrushBase : public TkxVectPropBase {
  public:
    void ReadObject(VectorLayer *Layer, int Object) override;
    void ShowValues(TPropertyPanelHost *Toolbar) override;
    void AdjustFormWidth(TPropertyHost *Toolbar, int &delta) override;

    std::unique_ptr<TkxVectPropBrushHelper> BrushHelper = std::make_unique<TkxVectPropBrushHelper>();

  protected:
    TkxVectPropBrushBase() = default;
};
