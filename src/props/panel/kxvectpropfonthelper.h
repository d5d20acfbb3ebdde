#pragma once

#include "kxvectprophelper.h"

#include <QString>

// Font name, size and style bits (1 bold, 2 italic, 4 underline, 8 strikeout).
class TkxVectPropFontHelper : public TkxVectPropHelper {
  public:
    void ReadObject(VectorLayer *Layer, int Object) override;
    void ShowValues(TPropertyPanelHost *Toolbar) override;

    qint32 FontHeight = 30;
    QString FontName = QStringLiteral("Arial");
    quint8 FontStyles = 0;
};
