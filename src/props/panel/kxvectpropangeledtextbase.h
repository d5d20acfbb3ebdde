/*
 * Base for kinds with rotated text: it owns a font-angle helper and a text helper, both created
 * with the binding, and only subclasses can construct it.
 */
#pragma once

#include "kxvectpropfontanglehelper.h"
#include "kxvectproptextbase.h"
#include "kxvectproptexthelper.h"

#include <memory>

// Kinds with a rotated text.
class TkxVectPropAngeledTextBase : public TkxVectPropTextBase {
  public:
    void ReadObject(VectorLayer *Layer, int Object) override;
    void ShowValues(TPropertyPanelHost *Toolbar) override;

    std::unique_ptr<TkxVectPropFontAngleHelper> FontAngleHelper =
        std::make_unique<TkxVectPropFontAngleHelper>();
    std::unique_ptr<TkxVectPropTextHelper> TextHelper = std::make_unique<TkxVectPropTextHelper>();

  protected:
    TkxVectPropAngeledTextBase() = default;
};
