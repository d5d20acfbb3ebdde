/*
 * Answers the property panel's questions by forwarding each one to a toolbar part held in p.
 * Button queries read whether that action is checked. Layout and palette calls go to the property
 * panel's widgets. Size calls go to the toolbar window. Each part a method uses must have been set
 * in the parts before that method is called.
 */
#include "toolbarpropertyhost.h"

#include "colorpalette.h"
#include "kxlayoutcontrol.h"
#include "kxpanel.h"
#include "kxpropertypanel.h"

#include <QAction>

QSize TToolbarPropertyHost::ToolbarSize() const {
    return p.window->size();
}

void TToolbarPropertyHost::SetToolbarSize(const QSize &size) {
    p.window->resize(size);
}

void TToolbarPropertyHost::SetClientWidth(int width) {
    // Only the width changes; the window keeps its current height.
    p.window->resize(width, p.window->height());
}

bool TToolbarPropertyHost::DesignerDown() const {
    return p.btnSelect->isChecked();
}

bool TToolbarPropertyHost::LoadArrangement(const QByteArray &stream, QString *error) {
    // The result and the error text come straight from the layout control's LoadFromStream.
    return p.panel->layProperties->LoadFromStream(stream, error);
}

void TToolbarPropertyHost::SetPanelContentVisible(bool visible) {
    p.panel->layProperties->setVisible(visible);
}

void TToolbarPropertyHost::SetGroupShown(const QString &group, bool shown) {
    p.panel->layProperties->SetShown(group, shown);
}

void TToolbarPropertyHost::SetQuickPaletteColors(const QStringList &colors) {
    p.panel->mbcpPaintColor->SetColorStrings(colors);
}

void TToolbarPropertyHost::SetQuickPaletteWidth(int width) {
    TColorPalette *palette = p.panel->mbcpPaintColor;
    palette->setFixedWidth(width);
    // The height is derived from the width just fixed, so the palette keeps the height its own
    // layout needs for that width.
    palette->setFixedHeight(palette->heightForWidth(width));
}

bool TToolbarPropertyHost::PresentationDown() const {
    return p.btnPenEraser->isChecked();
}

bool TToolbarPropertyHost::PenDown() const {
    return p.btnPen->isChecked();
}

bool TToolbarPropertyHost::HighlighterDown() const {
    return p.btnHighlighter->isChecked();
}

bool TToolbarPropertyHost::LineToolDown() const {
    return p.btnLine->isChecked();
}

bool TToolbarPropertyHost::LineLabelToolDown() const {
    return p.btnLineLabel->isChecked();
}

bool TToolbarPropertyHost::MoveToolDown() const {
    // The eraser counts as a move tool here too, matching TfrmSlatewiseMain::MoveToolDown.
    return p.btnQuickMove->isChecked() || p.btnEraser->isChecked();
}

void TToolbarPropertyHost::SetPropertiesVisible(bool visible) {
    p.pnlProperties->setVisible(visible);
    // Showing or hiding the panel changes what the window must hold, so the window is laid out
    // again at once.
    p.LayoutWindow();
}

void TToolbarPropertyHost::SetObjectButtons(bool shadow, bool locked, bool lockedResizing,
                                            bool lockedMoving) {
    // Only sets the checked state. Whether this also fires the buttons' handlers depends on what
    // is connected to their toggled signals.
    p.btnVectSoftShadowEnabled->setChecked(shadow);
    p.btnVectObjectLocked->setChecked(locked);
    p.btnVectObjectLockedResizing->setChecked(lockedResizing);
    p.btnVectObjectLockedMoving->setChecked(lockedMoving);
}
