#pragma once

#include "kxdrawpropitem.h"

#include <QStringList>

// A preset that shows the quick-pen layout: the paint colour palette and the three pen sizes.
class TkxDrawQuick : public TkxDrawPropItem {
  public:
    QString LayoutName() const override;
    void ApplyLayout(TPropertyHost *Toolbar) override;

    // The colours of the palette file, in the palette notation; present only when the file
    // "DrawQuick.swlay.palette" existed at construction.
    bool HasPalette = false;
    QStringList Palette;

  protected:
    // Reads the layout, its INI companion and the optional palette file from `folder` (the
    // folder "Layouts" beside the executable when empty); a missing layout file throws
    // TLayoutFileError.
    explicit TkxDrawQuick(const QString &folder);
};
