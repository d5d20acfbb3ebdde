// The toolbar stepping out of the way while the user drags on the overlay, and the trash
// that takes the dragged shapes.
#include "frmslatewisedraw.h"
#include "frmslatewisemain.h"
#include "frmslatewisetrash.h"
#include "kxdrawpanel.h"

#include <QTimer>

namespace {

// Overlay coordinates on the screen (the overlay normally sits at 0, 0).
QPoint toScreen(TkxDrawPanel *panel, int x, int y) {
    return panel ? panel->IEVect->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
}

} // namespace

void TfrmSlatewiseMain::pnlDrawMouseDown(Qt::MouseButton Button, int, int) {
    // Being below the screen is still being visible.
    if (isVisible())
        AutoHideState = 0;
    if (AutoHideState != 0 || Button != Qt::LeftButton)
        return;
    tmrHideSelf->start();
    AutoHideState = 1;
}

void TfrmSlatewiseMain::tmrHideSelfTimer() {
    tmrHideSelf->stop();
    AutoHideState = 2;
    // Only a toolbar that is on screen moves; one the user put below the screen stays there
    // and is not brought back at the release either.
    if (!autoParked && !parking.IsParked()) {
        move(x(), parking.Park(y(), ParkedTop()));
        autoParked = true;
    }
    ShowTrashWhileEditing();
}

void TfrmSlatewiseMain::pnlDrawMouseMove(int X, int Y) {
    const QPoint p = toScreen(pnlDraw, X, Y);
    TrashHitTest(p.x(), p.y());
}

void TfrmSlatewiseMain::pnlDrawMouseUp(Qt::MouseButton, int X, int Y) {
    tmrHideSelf->stop();
    if (AutoHideState != 2) {
        AutoHideState = 0;
        return;
    }
    AutoHideState = 0;
    if (autoParked) {
        autoParked = false;
        move(x(), parking.Unpark(y()));
    }
    const QPoint p = toScreen(pnlDraw, X, Y);
    if (TrashHitTest(p.x(), p.y()))
        btnRemoveObjectClick();
    HideTrash();
    BringToolbarToFront();
}

void TfrmSlatewiseMain::ShowTrashWhileEditing() {
    const TkxOperationMode mode = GetDrawPanel()->OperationMode();
    if ((mode == dpomVect || mode == dpomDesign) && (MoveToolDown() || btnSelect->isChecked()))
        ShowTrash();
}

void TfrmSlatewiseMain::HideTrash() {
    HideTrashWindow();
}
