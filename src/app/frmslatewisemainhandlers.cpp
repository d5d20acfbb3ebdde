// Command handlers of the toolbar. Those of the working modes, the document commands, the
// arrange commands, capture and the shape properties are filled in by those subsystems;
// until then their buttons exist, keep their down state and do nothing more.
#include "frmslatewisemain.h"

void TfrmSlatewiseMain::CreateDocument() {}
void TfrmSlatewiseMain::CreatePropertyBindings() {}
void TfrmSlatewiseMain::FreePropertyBindings() {}
void TfrmSlatewiseMain::FreeDocument() {}

// Working modes. Mouse mode's draw-panel part (operation mode, storing the page, hiding the
// overlay and the pages panel) joins with the overlay.
void TfrmSlatewiseMain::btnMouseClick() {
    UpdateModeBars(false);
}
void TfrmSlatewiseMain::btnPenEraserClick() {}
void TfrmSlatewiseMain::btnObjectsClick() {}
void TfrmSlatewiseMain::btnSelectClick() {}
void TfrmSlatewiseMain::btnInteractivePageClick() {}
void TfrmSlatewiseMain::btnPenClick() {}
void TfrmSlatewiseMain::btnHighlighterClick() {}
void TfrmSlatewiseMain::btnQuickMoveClick() {}
void TfrmSlatewiseMain::btnRectangleClick() {}
void TfrmSlatewiseMain::btnEllipseClick() {}
void TfrmSlatewiseMain::btnPolygonClick() {}
void TfrmSlatewiseMain::btnTextClick() {}
void TfrmSlatewiseMain::btnMemoClick() {}
void TfrmSlatewiseMain::btnLineClick() {}
void TfrmSlatewiseMain::btnPolylineClick() {}
void TfrmSlatewiseMain::btnAngleClick() {}
void TfrmSlatewiseMain::btnLineLabelClick() {}
void TfrmSlatewiseMain::btnRulerClick() {}
void TfrmSlatewiseMain::btnInsertBitmapClick() {}
void TfrmSlatewiseMain::btnTemporaryPaintClick() {}
void TfrmSlatewiseMain::btnUndoClick() {}
void TfrmSlatewiseMain::popDrawPopup() {}

// Documents and capture.
void TfrmSlatewiseMain::btnRemoveAllObjectsClick() {}
void TfrmSlatewiseMain::btnLoadClick() {}
void TfrmSlatewiseMain::btnSaveClick() {}
void TfrmSlatewiseMain::btnCaptureClick() {}

// Shape properties, arrange and edit.
void TfrmSlatewiseMain::btnVectObjectLockedClick() {}
void TfrmSlatewiseMain::btnVectObjectLockedResizingClick() {}
void TfrmSlatewiseMain::btnVectObjectLockedMovingClick() {}
void TfrmSlatewiseMain::btnVectSoftShadowEnabledClick() {}
void TfrmSlatewiseMain::btnSendToBackClick() {}
void TfrmSlatewiseMain::btnBringToFrontClick() {}
void TfrmSlatewiseMain::btnRemoveObjectClick() {}
void TfrmSlatewiseMain::btnResizeHorToBiggerClick() {}
void TfrmSlatewiseMain::btnResizeHorToSmallClick() {}
void TfrmSlatewiseMain::btnResizeVertToBiggerClick() {}
void TfrmSlatewiseMain::btnResizeVertToSmallerClick() {}
void TfrmSlatewiseMain::btnResizeTo100Click() {}
void TfrmSlatewiseMain::btnSpaceHorizontallyClick() {}
void TfrmSlatewiseMain::btnSpaceVerticallyClick() {}
void TfrmSlatewiseMain::btnAlignTopClick() {}
void TfrmSlatewiseMain::btnAlignLeftClick() {}
void TfrmSlatewiseMain::btnAlignRightClick() {}
void TfrmSlatewiseMain::btnAlignBottomClick() {}
void TfrmSlatewiseMain::btnAlignCenterHorClick() {}
void TfrmSlatewiseMain::btnAlignCenterVertClick() {}
void TfrmSlatewiseMain::btnCopyToClipboardClick() {}
void TfrmSlatewiseMain::btnCutToClipboardClick() {}
void TfrmSlatewiseMain::btnPasteFromClipboardClick() {}
