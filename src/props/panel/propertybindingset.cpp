/*
 * Holds one binding per slot in a fixed array and maps object kinds to slots; a polyline maps to
 * one of two slots.
 */
#include "propertybindingset.h"

#include "propertybinding.h"

TPropertyBindingSet::TPropertyBindingSet() = default;

// Freed in reverse order of creation.
TPropertyBindingSet::~TPropertyBindingSet() {
    for (auto it = bindings.rbegin(); it != bindings.rend(); ++it)
        it->reset();
}

void TPropertyBindingSet::Set(Slot slot, std::unique_ptr<TPropertyBinding> binding) {
    // Setting a slot again frees the binding it held; slot must be one of the slots before
    // SlotCount.
    bindings[size_t(slot)] = std::move(binding);
}

TPropertyBinding *TPropertyBindingSet::Get(Slot slot) const {
    return bindings[size_t(slot)].get();
}

TPropertyBinding *TPropertyBindingSet::ForKind(quint8 kind, bool closed) const {
    switch (kind) {
    case vkLine:
        return Get(Line);
    case vkBox:
        return Get(Box);
    case vkEllipse:
        return Get(Ellipse);
    case vkPicture:
        return Get(Bitmap);
    case vkText:
        return Get(Text);
    case vkRuler:
        return Get(Ruler);
    case vkPolyline:
        return Get(closed ? Polygon : Polyline);
    case vkAngle:
        return Get(Angle);
    case vkMemo:
        return Get(Memo);
    case vkLineLabel:
        return Get(LineLabel);
    // Kinds not listed give null, and the dispatch then reads and shows nothing for them.
    default:
        return nullptr;
    }
}
