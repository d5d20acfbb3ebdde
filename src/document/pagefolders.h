#pragma once

#include <QString>

// The private folders of the pages' custom images, inside the process's folder of the
// program's private temporary root. Each one is named by a braced upper-case GUID and made
// only when its page first needs it, so a lesson of many pages without pictures makes none.
namespace PageFolders {

// tempFolder + GUID + "/"; nothing is made yet.
QString name(const QString &tempFolder);
// Makes the folder (owner access only) with any missing parent; false when it cannot be
// made.
bool make(const QString &folder);

// Deletes a folder named by name() with everything in it; any other path is left alone.
void remove(const QString &folder);

} // namespace PageFolders
