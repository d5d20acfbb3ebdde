#pragma once

#include <QString>

// The private folders of the pages' custom images, under the temporary folder. Each one is
// named by a braced upper-case GUID and carries a marker sub-folder naming the process that
// owns it, so that folders left behind by a run that ended abnormally can be told apart
// from anyone else's and removed at the next start. The marker is a folder, so the page's
// listing of its files never sees it.
namespace PageFolders {

// tempFolder + GUID + "/", created with its marker. The path is returned even when the
// folder could not be made: the page then simply has no usable folder.
QString make(const QString &tempFolder);

// Deletes a folder made by make() with everything in it; any other path is left alone.
void remove(const QString &folder);

// Removes the page folders under tempFolder whose owner process no longer runs; returns how
// many were removed.
int removeStale(const QString &tempFolder);

} // namespace PageFolders
