// Command handlers of the toolbar that are still to come: the shape properties. Until then
// their buttons exist, keep their down state and do nothing more. The working modes, tools,
// arrange commands and capture are in workingmodes.cpp, autohide.cpp and arrangecommands.cpp;
// the document commands in frmslatewisemaindocument.cpp.
#include "frmslatewisemain.h"

// Shape properties.
void TfrmSlatewiseMain::btnVectObjectLockedClick() {}
void TfrmSlatewiseMain::btnVectObjectLockedResizingClick() {}
void TfrmSlatewiseMain::btnVectObjectLockedMovingClick() {}
void TfrmSlatewiseMain::btnVectSoftShadowEnabledClick() {}
