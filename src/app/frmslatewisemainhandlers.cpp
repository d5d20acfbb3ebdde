// Command handlers of the toolbar: the document commands still to come (until then their
// buttons exist, keep their down state and do nothing more), and the shape buttons that the
// property handlers serve. The working modes, tools, arrange commands and capture are in
// workingmodes.cpp, autohide.cpp and arrangecommands.cpp.
#include "frmslatewisemain.h"
#include "propertyhandlers.h"

#include <QAction>

// Documents.
void TfrmSlatewiseMain::btnRemoveAllObjectsClick() {}
void TfrmSlatewiseMain::btnLoadClick() {}
void TfrmSlatewiseMain::btnSaveClick() {}

// Shape properties.
void TfrmSlatewiseMain::btnVectObjectLockedClick() {
    PropertyHandlers->btnVectObjectLockClick(0, btnVectObjectLocked->isChecked());
}
void TfrmSlatewiseMain::btnVectObjectLockedResizingClick() {
    PropertyHandlers->btnVectObjectLockClick(1, btnVectObjectLockedResizing->isChecked());
}
void TfrmSlatewiseMain::btnVectObjectLockedMovingClick() {
    PropertyHandlers->btnVectObjectLockClick(2, btnVectObjectLockedMoving->isChecked());
}
void TfrmSlatewiseMain::btnVectSoftShadowEnabledClick() {
    PropertyHandlers->btnVectSoftShadowEnabledClick(btnVectSoftShadowEnabled->isChecked());
}
