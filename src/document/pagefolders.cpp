#include "pagefolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QUuid>

#include <cerrno>
#include <signal.h>

namespace {

const QString MarkerPrefix = QStringLiteral(".slatewise-owner-");

bool isGuidName(const QString &name) {
    static const QRegularExpression re(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    return re.match(name).hasMatch();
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
