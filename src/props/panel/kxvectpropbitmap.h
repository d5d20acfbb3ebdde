/*
 * Binding for pictures; BitmapBorder holds whether the border is on, and is true before any object
 * is read.
 */
#pragma once

#include "kxvectpropbase.h"

// A picture: its border on or off.
class TkxVectPropBitmap : public TkxVectPropBase {
  public:
    explicit TkxVectPropBitmap(const QString &layoutFolder = QString());
    void ReadObject(VectorLayer *Layer, int Object) override;
    void ShowValues(TPropertyPanelHost *Toolbar) override;
    QString LayoutName() const override;

    bool BitmapBorder = true;
};
