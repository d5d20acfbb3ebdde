#pragma once

#include <QString>

// The program's private temporary root: the one place for its page image folders, busy
// clips and single-instance lock and socket. It is $XDG_RUNTIME_DIR/slatewise when the
// runtime folder is the user's own, else slatewise-<uid> under the system temporary folder.
// The root is made with owner-only access and used only when it is a real folder (not a
// link) owned by the user and closed to everyone else; otherwise a fresh uniquely named
// folder is made instead. Inside it, each process keeps its temporary files in a folder of
// its own named by its process id, so that what a run that ended abnormally left behind can
// be swept at the next start without ever touching anything outside the root.
namespace PrivateRoot {

// The root for this user, with a trailing separator; made on first use and then kept for
// the process. Empty when no safe folder can be made.
QString path();
// This process's own folder inside the root, with a trailing separator; made on first use.
QString processFolder();

// Removes this process's folder with whatever is left in it; for the very end of the
// program, after the last document is gone.
void removeProcessFolder();

// The root chosen from the given runtime and temporary folders (for tests: the first two
// are what the system would report). Empty when none can be made safely.
QString choose(const QString &runtimeFolder, const QString &tempFolder);
// True when `folder` is a directory that is not a symbolic link, is owned by the user and
// gives no access to anyone else.
bool isPrivateFolder(const QString &folder);
// Makes `folder` (one level) with owner-only access, or accepts it when it exists and is
// private; tightens the mode of an existing folder of the user's own. False otherwise.
bool makePrivateFolder(const QString &folder);

// Removes, inside `root`, the process folders of processes that no longer run; symbolic
// links are removed, never followed. Returns how many folders were removed.
int sweepStale(const QString &root);
// sweepStale(path()) on a thread of its own, so that the start never waits for it.
void sweepStaleInBackground();

} // namespace PrivateRoot
