// The toolbar's arrange, z-order, delete and clipboard buttons: each reaches the draw
// panel (bringing the overlay up when needed) and runs one of its commands.
#include "frmslatewisemain.h"
#include "kxdrawpanel.h"

// Z-order: no argument is passed, so the panel's own selection decides which shapes move.
void TfrmSlatewiseMain::btnSendToBackClick() {
    GetDrawPanel()->SendToBack();
}
void TfrmSlatewiseMain::btnBringToFrontClick() {
    GetDrawPanel()->BringToFront();
}
// The same command the trash runs when shapes are dropped on it at the end of a drag
// (pnlDrawMouseUp).
void TfrmSlatewiseMain::btnRemoveObjectClick() {
    GetDrawPanel()->RemoveSelectedObjects();
}
// The handlers keep no state: every click asks GetDrawPanel() anew, so each reaches whichever
// panel it returns at that moment.
void TfrmSlatewiseMain::btnResizeHorToBiggerClick() {
    GetDrawPanel()->ResizeHorToBiggest();
}
void TfrmSlatewiseMain::btnResizeHorToSmallClick() {
    GetDrawPanel()->ResizeHorToSmallest();
}
void TfrmSlatewiseMain::btnResizeVertToBiggerClick() {
    GetDrawPanel()->ResizeVertToBiggest();
}
void TfrmSlatewiseMain::btnResizeVertToSmallerClick() {
    GetDrawPanel()->ResizeVertToSmallest();
}
void TfrmSlatewiseMain::btnResizeTo100Click() {
    GetDrawPanel()->ResizeToPictureSize();
}
// Spacing and the six alignment handlers below pass no arguments; the panel works out every
// position itself.
void TfrmSlatewiseMain::btnSpaceHorizontallyClick() {
    GetDrawPanel()->SpaceHorizontally();
}
void TfrmSlatewiseMain::btnSpaceVerticallyClick() {
    GetDrawPanel()->SpaceVertically();
}
void TfrmSlatewiseMain::btnAlignTopClick() {
    GetDrawPanel()->AlignTop();
}
void TfrmSlatewiseMain::btnAlignLeftClick() {
    GetDrawPanel()->AlignLeft();
}
void TfrmSlatewiseMain::btnAlignRightClick() {
    GetDrawPanel()->AlignRight();
}
void TfrmSlatewiseMain::btnAlignBottomClick() {
    GetDrawPanel()->AlignBottom();
}
void TfrmSlatewiseMain::btnAlignCenterHorClick() {
    GetDrawPanel()->AlignCenterHor();
}
void TfrmSlatewiseMain::btnAlignCenterVertClick() {
    GetDrawPanel()->AlignCenterVert();
}
// Clipboard commands go straight to the panel; nothing here checks for a selection or for
// clipboard content first.
void TfrmSlatewiseMain::btnCopyToClipboardClick() {
    GetDrawPanel()->CopyToClipboard();
}
void TfrmSlatewiseMain::btnCutToClipboardClick() {
    GetDrawPanel()->CutToClipboard();
}
void TfrmSlatewiseMain::btnPasteFromClipboardClick() {
    GetDrawPanel()->PasteFromClipboard();
}
