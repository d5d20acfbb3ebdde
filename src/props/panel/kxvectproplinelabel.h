/*
 * A line with a rotated label: text and angle come from the base, end shapes from its own helper,
 * plus the label's fill colour, pattern and position.
 */
#pragma once

#include "kxvectpropangeledtextbase.h"
#include "kxvectpropshapeshelper.h"

#include <memory>

// A line with a label.
class TkxVectPropLineLabel : public TkxVectPropAngeledTextBase {
  public:
    explicit TkxVectPropLineLabel(const QString &layoutFolder = QString());
    void ReadObject(VectorLayer *Layer, int Object) override;
    void ShowValues(TPropertyPanelHost *Toolbar) override;
    QString LayoutName() const override;

    SwColor LabelBrushColor = 0x00FFFF;
    quint8 LabelBrushStyle = 0;
    quint8 LabelPosition = 0;
    std::unique_ptr<TkxVectPropShapesHelper> ShapesHelper = std::make_unique<TkxVectPropShapesHelper>();
};
