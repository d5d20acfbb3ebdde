#include "pagefolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QUuid>

#include <cerrno>
#include <signal.h>

namespace {

const QString MarkerPrefix = QStringLiteral(".slatewise-owner-");

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case hexadecimal digits.
bool isGuidName(const QString &name) {
    if (name.size() != 38 || name.front() != QLatin1Char('{') || name.back() != QLatin1Char('}'))
        return false;
    for (int i = 1; i < 37; ++i) {
        const QChar c = name.at(i);
        const bool hyphen = i == 9 || i == 14 || i == 19 || i == 24;
        const bool hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                         (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (hyphen ? c != QLatin1Char('-') : !hex)
            return false;
    }
    return true;
}

bool processRuns(qint64 pid) {
    if (pid <= 0)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

QString PageFolders::make(const QString &tempFolder) {
    const QString path =
        tempFolder + QUuid::createUuid().toString(QUuid::WithBraces).toUpper() + QLatin1Char('/');
    QDir().mkpath(path + MarkerPrefix + QString::number(QCoreApplication::applicationPid()));
    return path;
}

void PageFolders::remove(const QString &folder) {
    QString path = folder;
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (!isGuidName(QDir(path).dirName()))
        return;
    QDir(path).removeRecursively();
}

int PageFolders::removeStale(const QString &tempFolder) {
    const qint64 self = QCoreApplication::applicationPid();
    int removed = 0;
    const QDir temp(tempFolder);
    const QStringList candidates = temp.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &name : candidates) {
        if (!isGuidName(name))
            continue;
        const QDir folder(temp.filePath(name));
        const QStringList markers = folder.entryList({MarkerPrefix + QLatin1Char('*')},
                                                     QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        if (markers.size() != 1)
            continue;
        bool ok = false;
        const qint64 owner = markers.first().mid(MarkerPrefix.size()).toLongLong(&ok);
        if (!ok || owner == self || processRuns(owner))
            continue;
        if (QDir(folder).removeRecursively())
            ++removed;
    }
    return removed;
}
