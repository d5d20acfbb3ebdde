#pragma once

#include "kxdrawpropitem.h"

// A preset that shows the quick-pen layout: the paint colour palette and the three pen sizes.
class TkxDrawQuick : public TkxDrawPropItem {
  public:
    QString LayoutName() const override;

  protected:
    TkxDrawQuick();
};
