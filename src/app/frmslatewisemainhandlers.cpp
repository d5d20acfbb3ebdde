// Command handlers of the toolbar for the shape buttons that the property handlers serve. The
// working modes, tools, arrange commands and capture are in workingmodes.cpp, autohide.cpp and
// arrangecommands.cpp; the document commands in frmslatewisemaindocument.cpp.
#include "frmslatewisemain.h"
#include "propertyhandlers.h"

#include <QAction>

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
