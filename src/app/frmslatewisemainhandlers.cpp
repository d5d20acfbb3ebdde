// Command handlers of the toolbar that are still to come: the document commands and the
// shape properties. Until then their buttons exist, keep their down state and do nothing
// more. The working modes, tools, arrange commands and capture are in workingmodes.cpp,
// autohide.cpp and arrangecommands.cpp.
#include "frmslatewisemain.h"

// Documents.
void TfrmSlatewiseMain::btnRemoveAllObjectsClick() {}
void TfrmSlatewiseMain::btnLoadClick() {}
void TfrmSlatewiseMain::btnSaveClick() {}

// Shape properties.
void TfrmSlatewiseMain::btnVectObjectLockedClick() {}
void TfrmSlatewiseMain::btnVectObjectLockedResizingClick() {}
void TfrmSlatewiseMain::btnVectObjectLockedMovingClick() {}
void TfrmSlatewiseMain::btnVectSoftShadowEnabledClick() {}
