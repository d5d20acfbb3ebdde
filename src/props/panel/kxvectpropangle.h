#pragma once

#include "kxvectpropbase.h"
#include "kxvectpropfonthelper.h"

#include <memory>

// An angle with its measure in a font of its own.
class TkxVectPropAngle : public TkxVectPropBase {
  public:
    explicit TkxVectPropAngle(const QString &layoutFolder = QString());
    void ReadObject(VectorLayer *Layer, int Object) override;
    void ShowValues(TPropertyPanelHost *Toolbar) override;
    QString LayoutName() const override;

    std::unique_ptr<TkxVectPropFontHelper> FontHelper = std::make_unique<TkxVectPropFontHelper>();
};
