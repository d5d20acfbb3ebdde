/*
 * Holds the toolbar's property bindings in a fixed array indexed by slot and maps object kinds
 * onto those slots.
 */
#include "propertybindingset.h"

#include "propertybinding.h"

TPropertyBindingSet::TPropertyBindingSet() = default;
TPropertyBindingSet::~TPropertyBindingSet() = default;

void TPropertyBindingSet::Set(Slot slot, std::unique_ptr<TPropertyBinding> binding) {
    // Setting a slot again destroys the binding it held; Get on a slot never set gives null.
    bindings[size_t(slot)] = std::move(binding);
}

TPropertyBinding *TPropertyBindingSet::Get(Slot slot) const {
    return bindings[size_t(slot)].get();
}

TPropertyBinding *TPropertyBindingSet::ForKind(quint8 kind, bool closed) const {
    switch (kind) {
    case 1:
        return Get(Line);
    case 2:
        return Get(Box);
    case 3:
        return Get(Ellipse);
    case 5:
        return Get(Bitmap);
    case 6:
        return Get(Text);
    case 7:
        return Get(Ruler);
    case 8:
        return Get(closed ? Polygon : Polyline);
    case 9:
        return Get(Angle);
    case 10:
        return Get(Memo);
    case 11:
        return Get(LineLabel);
    // Kind 4 has no slot and falls here, like kind 0.
    default:
        return nullptr;
    }
}
