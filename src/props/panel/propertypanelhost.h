#pragma once

#include "propertyhost.h"

class TkxDrawPanel;
class TkxPropertyPanel;

// What the property dispatch, the bindings and the panel's handlers need of the toolbar
// beyond the sizes and the arrangement: the panel itself, the draw panel, the state of the
// mode and tool buttons they consult, and the few toolbar routines they call.
class TPropertyPanelHost : public TPropertyHost {
  public:
    virtual TkxPropertyPanel *Panel() = 0;
    // The overlay's draw panel (bringing the overlay up when a drawing mode needs it).
    virtual TkxDrawPanel *DrawPanel() = 0;

    // Mode and tool buttons.
    virtual bool PresentationDown() const = 0;
    virtual bool PenDown() const = 0;
    virtual bool HighlighterDown() const = 0;
    virtual bool LineToolDown() const = 0;
    virtual bool LineLabelToolDown() const = 0;
    // The Move tool (or Guma, which works as Move).
    virtual bool MoveToolDown() const = 0;

    // The property panel of the toolbar (`pnlProperties`) shown or hidden; the toolbar
    // places its parts again afterwards.
    virtual void SetPropertiesVisible(bool visible) = 0;
    // The toolbar buttons that show the selection's shadow and lock state.
    virtual void SetObjectButtons(bool shadow, bool locked, bool lockedResizing, bool lockedMoving) = 0;
    virtual void VectSelectionChanged() = 0;
    // The current page keeps the vector layer's objects.
    virtual void StorePageObjects() = 0;
};
