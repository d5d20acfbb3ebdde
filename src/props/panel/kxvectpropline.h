/*
 * Line binding: the fill comes from the brush base, the begin and end shapes from its own shapes
 * helper, and it has its own width correction.
 */
#pragma once

#include "kxvectpropbrushbase.h"
#include "kxvectpropshapeshelper.h"

#include <memory>

// A line: its fill shows only with an arrow.
class TkxVectPropLine : public TkxVectPropBrushBase {
  public:
    explicit TkxVectPropLine(const QString &layoutFolder = QString());
    void ReadObject(VectorLayer *Layer, int Object) override;
    void ShowValues(TPropertyPanelHost *Toolbar) override;
    void AdjustFormWidth(TPropertyHost *Toolbar, int &delta) override;
    QString LayoutName() const override;

    std::unique_ptr<TkxVectPropShapesHelper> ShapesHelper = std::make_unique<TkxVectPropShapesHelper>();
};
