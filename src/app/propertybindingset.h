#pragma once

#include <QtGlobal>

#include <array>
#include <memory>

class TPropertyBinding;

// The toolbar's property bindings, one per object kind (a polyline has two: open and
// closed), with the layouts of the pen, the highlighter and the hand mode.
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
    // The binding of an object kind; kind 8 is the polygon binding when `closed`. Null for
    // kind 0 and unknown kinds.
    TPropertyBinding *ForKind(quint8 kind, bool closed) const;

    std::unique_ptr<TPropertyBinding> PenLayout;
    std::unique_ptr<TPropertyBinding> HighlighterLayout;
    std::unique_ptr<TPropertyBinding> HandMode;

  private:
    std::array<std::unique_ptr<TPropertyBinding>, SlotCount> bindings;
};
