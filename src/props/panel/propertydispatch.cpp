/*
 * Creates the shape bindings and the pen, highlighter and hand mode presets, each reading its
 * stored layout from one folder, and routes panel updates to them. UpdatePropertyPanel lets the
 * kind's binding read the object when asked. Then, by the drawing panel's operation mode, it shows
 * the values, applies a layout and sizes the toolbar. BindingFor picks the binding, using a
 * polyline's closed flag to choose between two. The property handlers call RefreshLineDefaults
 * after a shape change, so the line tools show the new defaults.
 */
#include "propertydispatch.h"

#include "kxdrawpanel.h"
#include "kxdrawprophighlighter.h"
#include "kxdrawproppencil.h"
#include "kxpropertypanel.h"
#include "kxprophandmode.h"
#include "kxvectpropangle.h"
#include "kxvectpropbitmap.h"
#include "kxvectpropbox.h"
#include "kxvectpropellipse.h"
#include "kxvectpropline.h"
#include "kxvectproplinelabel.h"
#include "kxvectpropmemo.h"
#include "kxvectproppolygon.h"
#include "kxvectproppolyline.h"
#include "kxvectpropruler.h"
#include "kxvectproptext.h"
#include "propertybindingset.h"
#include "propertypanelhost.h"
#include "toolbarmetrics.h"

TPropertyDispatch::TPropertyDispatch(TPropertyPanelHost *panelHost, const QString &folder)
    : host(panelHost), bindings(std::make_unique<TPropertyBindingSet>()) {
    using S = TPropertyBindingSet;
    bindings->Set(S::Line, std::make_unique<TkxVectPropLine>(folder));
    bindings->Set(S::Box, std::make_unique<TkxVectPropBox>(folder));
    bindings->Set(S::Ellipse, std::make_unique<TkxVectPropEllipse>(folder));
    bindings->Set(S::Bitmap, std::make_unique<TkxVectPropBitmap>(folder));
    bindings->Set(S::Text, std::make_unique<TkxVectPropText>(folder));
    bindings->Set(S::Ruler, std::make_unique<TkxVectPropRuler>(folder));
    bindings->Set(S::Polyline, std::make_unique<TkxVectPropPolyline>(folder));
    bindings->Set(S::Polygon, std::make_unique<TkxVectPropPolygon>(folder));
    bindings->Set(S::Angle, std::make_unique<TkxVectPropAngle>(folder));
    bindings->Set(S::Memo, std::make_unique<TkxVectPropMemo>(folder));
    bindings->Set(S::LineLabel, std::make_unique<TkxVectPropLineLabel>(folder));
    pen = std::make_unique<TkxDrawPropPencil>(folder);
    highlighter = std::make_unique<TkxDrawPropHighlighter>(folder);
    handMode = std::make_unique<TkxPropHandMode>(folder);
}

// The parts are freed in reverse order of creation: the presets first, the bindings last.
TPropertyDispatch::~TPropertyDispatch() {
    handMode.reset();
    highlighter.reset();
    pen.reset();
    bindings.reset();
}

TPropertyBinding *TPropertyDispatch::BindingFor(quint8 Kind, int Object) const {
    // For a polyline, Object must name an object or the defaults, because its closed flag is read.
    const bool closed = Kind == vkPolyline && host->DrawPanel()->layer()->object(Object).polylineClosed;
    return bindings->ForKind(Kind, closed);
}

void TPropertyDispatch::ShowPropertiesFor(bool HasSelection, quint8 Kind) {
    const VectorLayer *layer = host->DrawPanel()->layer();
    // Uses the first selected object only when there is a selection with a kind and the layer has
    // a selected object; otherwise it uses -1, which ReadObject takes as the new-object defaults.
    const int object = HasSelection && Kind != 0 && layer->selectedCount() > 0 ? layer->selected(0) : -1;
    UpdatePropertyPanel(HasSelection, true, object, Kind);
}

void TPropertyDispatch::UpdatePropertyPanel(bool Apply, bool Show, int Object, quint8 Kind) {
    TkxDrawPanel *panel = host->DrawPanel();
    VectorLayer *layer = panel->layer();
    if (Apply) {
        if (TPropertyBinding *binding = BindingFor(Kind, Object))
            binding->ReadObject(layer, Object);
    }
    if (!Show)
        return;
    // The mouse mode shows nothing and returns without storing the page objects.
    switch (panel->OperationMode()) {
    case dpomMouse:
        return;
    case dpomDraw:
        // In the draw mode the panel appears only under presentation; with both tools down, the
        // highlighter layout is applied last.
        if (host->PresentationDown()) {
            host->SetPropertiesVisible(true);
            if (host->PenDown())
                pen->ApplyLayout(host);
            if (host->HighlighterDown())
                highlighter->ApplyLayout(host);
            host->SetPropertiesVisible(true);
        }
        return;
    case dpomVect:
    case dpomDesign: {
        // A tool's panel shows what the next object gets: the new-object defaults, which
        // every edit of the panel changes, not what the binding read from an older object.
        if (!Apply && Object == VectorLayer::DefaultsHandle && layer->selectedCount() == 0) {
            if (TPropertyBinding *binding = BindingFor(Kind, Object))
                binding->ReadObject(layer, Object);
        }
        if (TPropertyBinding *binding = BindingFor(Kind, Object)) {
            // Showing a value is not changing it: the controls' handlers stay quiet.
            TkxPropertyPanel *p = host->Panel();
            // The previous flag value is put back, so a call made while values are already being
            // shown leaves them still marked as shown.
            const bool was = p->ShowingValues;
            p->ShowingValues = true;
            binding->ShowValues(host);
            p->ShowingValues = was;
        }
        // Under presentation, the hand mode layout replaces the kind's layout, the objects are
        // locked, and the page objects are not stored.
        if (host->PresentationDown()) {
            host->SetPropertiesVisible(true);
            handMode->ApplyLayout(host);
            panel->SetObjectsLocked(true);
            host->SetPropertiesVisible(true);
            return;
        }
        panel->SetObjectsLocked(false);
        // A designer with nothing selected narrows the toolbar to the main bar and hides the
        // properties.
        if (layer->selectedCount() == 0 && host->DesignerDown()) {
            host->SetClientWidth(ToolbarMetrics::MainBarWidth);
            host->SetPropertiesVisible(false);
        } else {
            int object = Object;
            // True when the first selected object is not the one passed in, for example when
            // Object is the defaults and something is selected.
            const bool followsFirst = layer->selectedCount() > 0 && layer->selected(0) != Object;
            if (layer->selectedCount() > 0) {
                object = layer->selected(0);
                // The kind of the first selected object replaces Kind, so that object decides the
                // layout.
                Kind = layer->object(object).kind;
            }
            if (TPropertyBinding *binding = BindingFor(Kind, object)) {
                // With several objects the layout follows the first one: its shadow and
                // shapes decide the groups and the width, not what the binding read last.
                if (followsFirst)
                    binding->ReadObject(layer, object);
                binding->ApplyLayout(host);
            }
            host->SetPropertiesVisible(true);
        }
        break;
    }
    }
    // Reached only from the vect and design modes outside presentation.
    host->StorePageObjects();
}

// Each line tool that is down gets its defaults, -1, read and shown again, since a begin or end
// shape decides whether the line's fill group shows. For the move tool or the designer, the host's
// selection handling also runs.
void TPropertyDispatch::RefreshLineDefaults() {
    if (host->LineToolDown())
        UpdatePropertyPanel(true, true, -1, vkLine);
    if (host->LineLabelToolDown())
        UpdatePropertyPanel(true, true, -1, vkLineLabel);
    if (host->MoveToolDown() || host->DesignerDown())
        host->VectSelectionChanged();
}
