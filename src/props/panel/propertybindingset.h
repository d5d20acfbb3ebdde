#pragma once

#include "vectobject.h"

#include <array>
#include <memory>

class TPropertyBinding;

// The shape bindings, one per object kind (a polyline has two: open and closed).
class TPropertyBindingSet {
  public:
    enum Slot {
        Line,
        Box,
        Ellipse,
        Bitmap,
        Text,
        Ruler,
        Polyline,
        Polygon,
        Angle,
        Memo,
        LineLabel,
        SlotCount
    };

    TPropertyBindingSet();
    ~TPropertyBindingSet();

    void Set(Slot slot, std::unique_ptr<TPropertyBinding> binding);
    TPropertyBinding *Get(Slot slot) const;
    // The binding of an object kind; a polyline is the polygon binding when `closed`. Null
    // for kinds without a binding.
    TPropertyBinding *ForKind(quint8 kind, bool closed) const;

  private:
    std::array<std::unique_ptr<TPropertyBinding>, SlotCount> bindings;
};
