#pragma once

#include "kxvectprophelper.h"

#include <QString>

// The text, without the blanks around it.
class TkxVectPropTextHelper : public TkxVectPropHelper {
  public:
    void ReadObject(VectorLayer *Layer, int Object) override;
    void ShowValues(TPropertyPanelHost *Toolbar) override;

    QString Text;
};
