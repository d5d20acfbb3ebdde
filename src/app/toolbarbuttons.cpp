/*
 * Describes each toolbar button as a row of name, caption, hint and radio group, and turns a name
 * into a ready QAction. Make looks the name up in kButtons and translates the caption and hint. It
 * loads the icon by the same name and, for a nonzero group, makes the action checkable and adds it
 * to a QActionGroup. Group makes one QActionGroup per group number on first need and reuses it
 * after that. Every action and group is parented to the owner given to TToolbarButtons.
 */
#include "toolbarbuttons.h"

#include "artwork.h"

#include <QActionGroup>
#include <QCoreApplication>

#include <cstring>

namespace {

struct ButtonRow {
    const char *name;
    const char *caption;
    // Becomes the action's tooltip. It is translated like the caption.
    const char *hint;
    // 0: a push button; otherwise the radio group it is down in.
    int group;
};

// The main bar, the shape tools, pen and eraser, then the shape manipulation buttons.
const ButtonRow kButtons[] = {
    {"btnMouse", "Mouse", "Mouse mode", 1},
    {"btnPenEraser", "Presentation", "Presentation mode", 1},
    {"btnObjects", "Shapes", "New shapes mode", 1},
    {"btnSelect", "Designer", "Design mode", 1},
    {"btnRemoveAllObjects", "New", "New document", 0},
    {"btnLoad", "Open", "Open document", 0},
    {"btnSave", "Save", "Save document", 0},
    {"btnInteractivePage", "Chalkon tools", "Show Chalkon tools", 25},
    {"btnKeyboard", "Keyboard", "Onscreen keyboard", 0},
    {"btnCapture", "Capture", "Capture", 0},
    {"btnUndo", "Undo", "Undo", 0},
    {"btnRectangle", "Box", "Draw box", 10},
    {"btnEllipse", "Ellipses", "Draw ellipses", 10},
    {"btnPolygon", "Polygon", "Draw polygon", 10},
    {"btnText", "Text box", "Insert text box", 10},
    {"btnMemo", "Memo", "Insert memo", 10},
    {"btnQuickMove", "Move", "Move shapes", 10},
    {"btnLine", "Line", "Draw line", 10},
    {"btnPolyline", "Polyline", "Draw polyline", 10},
    {"btnAngle", "Angle", "Draw angle", 10},
    {"btnLineLabel", "Line with label", "Draw line with label", 10},
    {"btnRuler", "Ruller", "Draw ruller", 10},
    {"btnInsertBitmap", "Image", "Insert image", 10},
    {"btnEraser", "Guma", "Guma", 10},
    {"btnTemporaryPaint", "Temporary paint", "Temporary paint", 68},
    {"btnPen", "Pen", "Pen", 10},
    {"btnHighlighter", "Highlighter", "Highlighter", 10},
    {"btnVectObjectLocked", "Lock", "Lock shape", 31},
    {"btnVectObjectLockedResizing", "Lock resizing", "Lock resizing", 31},
    {"btnVectObjectLockedMoving", "Lock moving", "Lock moving", 31},
    {"btnVectSoftShadowEnabled", "Shadow", "Shadow", 30},
    {"btnSendToBack", "Send to back", "Move object to the back", 0},
    {"btnBringToFront", "Bring to front", "Move shape to the front", 0},
    {"btnRemoveObject", "Delete", "Delete selected shapes", 0},
    {"btnResizeHorToBigger", "Resize horizontally to biggest",
     "Resize selected shapes horizontally to biggest", 0},
    {"btnResizeHorToSmall", "Resize horizontally to smallest",
     "Resize selected shapes horizontally to smallest", 0},
    {"btnResizeVertToBigger", "Resize vertically to biggest", "Resize selected shapes vertically to biggest",
     0},
    {"btnResizeVertToSmaller", "Resize vertically to smallest",
     "Resize selected shapes vertically to smallest", 0},
    {"btnResizeTo100", "Set original size", "Set original size", 0},
    {"btnSpaceHorizontally", "Distribute horizontally", "Distribute selected shapes horizontally", 0},
    {"btnSpaceVertically", "Distribute vertically", "Distribute selected shapes vertically", 0},
    {"btnAlignTop", "Align top", "Align selected shapes to the top", 0},
    {"btnAlignLeft", "Align left", "Align selected shapes to the left", 0},
    {"btnAlignRight", "Align right", "Align selected shapes to the right", 0},
    {"btnAlignBottom", "Align bottom", "Align selected shapes to the bottom", 0},
    {"btnAlignCenterHor", "Center horizontally", "Center selected shapes horizontally", 0},
    {"btnAlignCenterVert", "Center vertically", "Center selected shapes vertically", 0},
    {"btnCopyToClipboard", "Copy", "Copy", 0},
    {"btnCutToClipboard", "Cut", "Cut", 0},
    {"btnPasteFromClipboard", "Paste", "Paste", 0},
};

// Groups in which no button needs to be down.
bool groupMayBeAllUp(int group) {
    // These groups get ExclusiveOptional, so clicking the checked button unchecks it. Every other
    // group stays Exclusive: once one of its buttons is down, some button stays down.
    return group == 25 || group == 68 || group == 30 || group == 31;
}

QString text(const char *source) {
    // Every caption and hint is translated under the main form's context, so the translations must
    // be stored under that context.
    return QCoreApplication::translate("TfrmSlatewiseMain", source);
}

} // namespace

// Linear search over the whole table with no early exit, so if a name appears twice the last row
// wins. A name missing from the table gives a push button whose caption and tooltip are the name
// itself.
QAction *TToolbarButtons::Make(const char *name) {
    const ButtonRow *row = nullptr;
    for (const ButtonRow &r : kButtons) {
        if (std::strcmp(r.name, name) == 0)
            row = &r;
    }
    const QString caption = row ? text(row->caption) : QLatin1String(name);
    auto *action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(row ? text(row->hint) : caption);
    action->setIconText(caption);
    // The icon is looked up by name for every button, whether or not the table has it.
    action->setIcon(Artwork::Icon(QLatin1String(name)));
    const int group = row ? row->group : 0;
    // Group() matches existing groups on this same property. Unlisted buttons get 0 here.
    action->setProperty("radioGroup", group);
    if (group != 0) {
        action->setCheckable(true);
        Group(group)->addAction(action);
    }
    return action;
}

// Linear search over the groups made so far, keyed on their "radioGroup" property. Each group
// number gets exactly one QActionGroup, made on first need and appended to groups in that order.
QActionGroup *TToolbarButtons::Group(int group) {
    for (QActionGroup *g : std::as_const(groups)) {
        if (g->property("radioGroup").toInt() == group)
            return g;
    }
    auto *radio = new QActionGroup(owner);
    // For example, group 10 gets the object name "grpRadio10".
    radio->setObjectName(QStringLiteral("grpRadio%1").arg(group));
    radio->setProperty("radioGroup", group);
    radio->setExclusionPolicy(groupMayBeAllUp(group) ? QActionGroup::ExclusionPolicy::ExclusiveOptional
                                                     : QActionGroup::ExclusionPolicy::Exclusive);
    groups.append(radio);
    return radio;
}
