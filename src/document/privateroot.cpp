/*
 * Chooses and keeps the program's private temporary root and this process's folder inside it, both
 * cached under one mutex after the first successful make. Every folder is checked with lstat for
 * being a real directory owned by the user with no group or other access. removeTree deletes
 * without following links, and sweepStale removes "proc-<pid>" entries whose process no longer
 * runs, optionally on a detached thread.
 */
#include "privateroot.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>

#include <cerrno>
#include <signal.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QString ProcessPrefix = QStringLiteral("proc-");

QString withSeparator(QString path) {
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// Signal 0 only checks for the process; EPERM means it exists but belongs to another user, so it
// still counts as running.
bool processRuns(qint64 pid) {
    if (pid <= 0)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// Removes a folder with everything in it without following any symbolic link in it.
bool removeTree(const QString &folder) {
    // lstat describes a link itself, so a link, even to a folder, is unlinked rather than
    // descended into.
    struct stat st {};
    const QByteArray native = QFile::encodeName(folder);
    if (::lstat(native.constData(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode))
        return ::unlink(native.constData()) == 0;
    // QDir removes links as files and descends only into real folders.
    return QDir(folder).removeRecursively();
}

// Guards chosenRoot and chosenProcessFolder.
QMutex mutex;
QString chosenRoot;
QString chosenProcessFolder;

} // namespace

namespace PrivateRoot {

bool isPrivateFolder(const QString &folder) {
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0)
        return false;
    // No group or other permission bit may be set.
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

bool makePrivateFolder(const QString &folder) {
    const QByteArray native = QFile::encodeName(folder);
    // An existing entry is accepted only after the checks below; lstat rejects a link in its
    // place.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    // Only a folder already owned by the user gets its mode tightened to 0700.
    if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return false;
    return isPrivateFolder(folder);
}

QString choose(const QString &runtimeFolder, const QString &tempFolder) {
    // The runtime folder counts only when it is the user's own and closed to others, as
    // the desktop makes it.
    if (!runtimeFolder.isEmpty() && isPrivateFolder(runtimeFolder)) {
        const QString root = withSeparator(runtimeFolder) + QStringLiteral("slatewise");
        if (makePrivateFolder(root))
            return withSeparator(root);
    }
    if (tempFolder.isEmpty())
        return QString();
    const QString root = withSeparator(tempFolder) + QStringLiteral("slatewise-%1").arg(::getuid());
    if (makePrivateFolder(root))
        return withSeparator(root);
    // Someone else holds the usual name: a fresh folder of a unique name, made exclusively.
    QTemporaryDir fresh(withSeparator(tempFolder) + QStringLiteral("slatewise-%1-XXXXXX").arg(::getuid()));
    if (!fresh.isValid())
        return QString();
    // The fresh folder must outlive the QTemporaryDir object.
    fresh.setAutoRemove(false);
    if (!makePrivateFolder(fresh.path()))
        return QString();
    return withSeparator(fresh.path());
}

QString path() {
    QMutexLocker lock(&mutex);
    // An empty result is not cached, so a later call tries again.
    if (chosenRoot.isEmpty())
        chosenRoot = choose(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath());
    return chosenRoot;
}

QString processFolder() {
    // path() takes the same non-recursive mutex, so it is called before the lock is held here.
    const QString root = path();
    QMutexLocker lock(&mutex);
    if (chosenProcessFolder.isEmpty() && !root.isEmpty()) {
        const QString folder = root + ProcessPrefix + QString::number(::getpid());
        if (makePrivateFolder(folder))
            chosenProcessFolder = withSeparator(folder);
    }
    return chosenProcessFolder;
}

void removeProcessFolder() {
    QMutexLocker lock(&mutex);
    if (chosenProcessFolder.isEmpty())
        return;
    // The trailing separator is cut so that lstat looks at the folder itself.
    removeTree(chosenProcessFolder.chopped(1));
    chosenProcessFolder.clear();
}

int sweepStale(const QString &root) {
    if (root.isEmpty() || !isPrivateFolder(root))
        return 0;
    int removed = 0;
    // Only the root's own entries are looked at: one short listing, never the system's
    // temporary folder.
    QDirIterator it(root, {ProcessPrefix + QLatin1Char('*')},
                    QDir::Dirs | QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    const qint64 self = ::getpid();
    while (it.hasNext()) {
        const QString entry = it.next();
        bool ok = false;
        // The text after "proc-" must be a whole number to be treated as a process id; anything
        // else is skipped.
        const qint64 owner = it.fileName().mid(ProcessPrefix.size()).toLongLong(&ok);
        if (!ok || owner == self || processRuns(owner))
            continue;
        if (removeTree(entry))
            ++removed;
    }
    return removed;
}

void sweepStaleInBackground() {
    const QString root = path();
    if (root.isEmpty())
        return;
    // The root is captured by value, so the detached thread needs nothing of the caller.
    std::thread([root] { sweepStale(root); }).detach();
}

} // namespace PrivateRoot
