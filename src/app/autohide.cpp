// The toolbar stepping out of the way while the user drags on the overlay, and the trash
// that takes the dragged shapes.
#include "autoparkwatch.h"
#include "frmslatewisedraw.h"
#include "frmslatewisemain.h"
#include "frmslatewisetrash.h"
#include "kxdrawpanel.h"
#include "x11windows.h"

#include <QTimer>

namespace {

// Overlay coordinates on the screen (the overlay normally sits at 0, 0).
QPoint toScreen(TkxDrawPanel *panel, int x, int y) {
    return panel ? panel->IEVect->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
}

// The X server knows whether the button is held even when the release went elsewhere.
// Without one, the press is taken to last until its release arrives.
bool leftButtonHeld() {
    return X11Windows::LeftButtonDown().value_or(true);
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
    // The press that armed the timer may be over already (its release lost with the
    // overlay): then there is no drag to step aside for.
    if (!frmDraw || !frmDraw->isVisible() || !leftButtonHeld()) {
        AutoHideState = 0;
        return;
    }
    AutoHideState = 2;
    // Only a toolbar that is on screen moves; one the user put below the screen stays there
    // and is not brought back at the release either.
    if (!autoParked && !parking.IsParked()) {
        move(x(), parking.Park(y(), ParkedTop()));
        autoParked = true;
        if (!parkWatch) {
            parkWatch = new TAutoParkWatch(this);
            parkWatch->DragGoesOn = [this] { return frmDraw && frmDraw->isVisible() && leftButtonHeld(); };
            parkWatch->Return = [this] { EndAutoHide(); };
        }
        parkWatch->Start();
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
    const QPoint p = toScreen(pnlDraw, X, Y);
    if (TrashHitTest(p.x(), p.y()))
        btnRemoveObjectClick();
    EndAutoHide();
}

void TfrmSlatewiseMain::EndAutoHide() {
    tmrHideSelf->stop();
    if (parkWatch)
        parkWatch->Stop();
    AutoHideState = 0;
    if (autoParked) {
        autoParked = false;
        move(x(), parking.Unpark(y()));
    }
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
