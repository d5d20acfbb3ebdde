#pragma once

#include "kxdrawquick.h"

// The pen preset: opaque ink.
class TkxDrawPropPencil : public TkxDrawQuick {
  public:
    TkxDrawPropPencil();
};
