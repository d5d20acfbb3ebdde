#pragma once

#include "storedlayout.h"

class TPropertyHost;

// The property panel while shapes are moved in Presentation mode: only a layout of its own.
class TkxPropHandMode {
  public:
    // Reads "HandMode.swlay" and its INI companion from `folder` (the default folder when
    // empty); a missing layout file throws TLayoutFileError.
    explicit TkxPropHandMode(const QString &folder = QString());
    virtual ~TkxPropHandMode() = default;

    virtual void ApplyLayout(TPropertyHost *Toolbar);
    virtual QString LayoutName() const;

    int FormHeight = 100;
    int FormWidth = 100;
    QByteArray LayoutStream;
};
