#pragma once

#include "kxdrawquick.h"

// The pen preset: opaque ink.
class TkxDrawPropPencil : public TkxDrawQuick {
  public:
    explicit TkxDrawPropPencil(const QString &layoutFolder = QString());
};
