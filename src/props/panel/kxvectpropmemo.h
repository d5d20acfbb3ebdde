/*
 * Memo binding: the font kinds' values plus FontLocked, read from the object by ReadObject and
 * shown on its button by ShowValues.
 */
#pragma once

#include "kxvectproptextbase.h"

// A memo, whose font may be locked.
class TkxVectPropMemo : public TkxVectPropTextBase {
  public:
    explicit TkxVectPropMemo(const QString &layoutFolder = QString());
    void ReadObject(VectorLayer *Layer, int Object) override;
    void ShowValues(TPropertyPanelHost *Toolbar) override;
    QString LayoutName() const override;

    bool FontLocked = false;
};
