/*
 * Binding for boxes, a filled kind through the brush base; BoxHighlight marks a highlight box and
 * starts false.
 */
#pragma once

#include "kxvectpropbrushbase.h"

// A box, which may be a highlight.
class TkxVectPropBox : public TkxVectPropBrushBase {
  public:
    explicit TkxVectPropBox(const QString &layoutFolder = QString());
    void ReadObject(VectorLayer *Layer, int Object) override;
    void ShowValues(TPropertyPanelHost *Toolbar) override;
    QString LayoutName() const override;

    bool BoxHighlight = false;
};
