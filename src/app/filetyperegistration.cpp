/*
 * Builds and writes the per-user desktop integration files for the two document types. Write
 * stores the MIME package, then the desktop entry whose Exec key comes from QuoteExecArgument,
 * then the icon, each through writeFile. When the executable path holds a "%", a symbolic link
 * under the data folder takes its place first. UpdateDatabases is a separate step the caller runs
 * afterwards to refresh the desktop's caches.
 */
#include "filetyperegistration.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Creates missing parent folders, then writes through QSaveFile, so an existing file is replaced
// only when commit succeeds; a failed write leaves the old content in place.
bool writeFile(const QString &path, const QByteArray &data) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(data);
    return file.commit();
}

} // namespace

QString TFileTypeRegistration::MimePackagePath(const QString &dataHome) {
    // Relative to the data folder: with ~/.local/share this gives
    // ~/.local/share/mime/packages/slatewise.xml.
    return QDir(dataHome).filePath(QStringLiteral("mime/packages/slatewise.xml"));
}

QString TFileTypeRegistration::DesktopEntryPath(const QString &dataHome) {
    return QDir(dataHome).filePath(QStringLiteral("applications/slatewise.desktop"));
}

QString TFileTypeRegistration::LauncherPath(const QString &dataHome) {
    return QDir(dataHome).filePath(QStringLiteral("slatewise/bin/slatewise"));
}

QString TFileTypeRegistration::IconPath(const QString &dataHome) {
    return QDir(dataHome).filePath(QStringLiteral("icons/hicolor/scalable/apps/slatewise.svg"));
}

QByteArray TFileTypeRegistration::MimePackage() {
    // Extensions are matched with their exact letter case, as the program itself does.
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                             "  <mime-type type=\"application/x-slatewise-slate\">\n"
                             "    <comment>Slatewise document</comment>\n"
                             "    <icon name=\"slatewise\"/>\n"
                             "    <glob pattern=\"*.slate\" case-sensitive=\"true\"/>\n"
                             "  </mime-type>\n"
                             "  <mime-type type=\"application/x-slatewise-xslate\">\n"
                             "    <comment>Slatewise document (plain XML)</comment>\n"
                             "    <sub-class-of type=\"application/xml\"/>\n"
                             "    <icon name=\"slatewise\"/>\n"
                             "    <glob pattern=\"*.xslate\" case-sensitive=\"true\"/>\n"
                             "  </mime-type>\n"
                             "</mime-info>\n");
}

QString TFileTypeRegistration::QuoteExecArgument(const QString &argument) {
    // Inside the quotes of an Exec argument, " ` $ and \ take a backslash; the key's own
    // string escaping then doubles every backslash, and a field code needs %%.
    QString quoted;
    for (QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // Doubling runs after the loop so the backslashes it added are doubled as well. Example:
    // /opt/a"b%c becomes /opt/a\"b%c in the loop, then /opt/a\\"b%c after doubling, then
    // "/opt/a\\"b%%c" once the percent is doubled and the quotes are added.
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    quoted.replace(QLatin1String("%"), QLatin1String("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray TFileTypeRegistration::DesktopEntry(const QString &executable) {
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Slatewise\n"
                                  "GenericName=Screen annotation\n"
                                  "Comment=Draw over the screen and keep lessons as documents of pages\n"
                                  "Exec=%1 %f\n"
                                  "Icon=slatewise\n"
                                  "Terminal=false\n"
                                  "Categories=Education;Graphics;\n"
                                  "MimeType=application/x-slatewise-slate;application/x-slatewise-xslate;\n");
    // Only %1 is replaced; %f stays for the desktop to fill with the opened file.
    text.replace(QLatin1String("%1"), QuoteExecArgument(executable));
    return text.toUtf8();
}

bool TFileTypeRegistration::Write(const QString &dataHome, const QString &executable,
                                  const QByteArray &iconSvg) {
    // With an empty data folder every path would be relative to the current folder, so nothing is
    // written.
    if (dataHome.isEmpty())
        return false;
    if (!writeFile(MimePackagePath(dataHome), MimePackage()))
        return false;
    // A "%" in the program's path cannot be written so that every desktop runs it: the
    // escaped "%%" is correct by the rules, yet GIO looks for the program under the escaped
    // name and refuses the entry. The entry then runs the program through a link of ours.
    QString program = executable;
    if (program.contains(QLatin1Char('%'))) {
        program = LauncherPath(dataHome);
        // The link's own path must be free of "%" too, or the same problem returns; Write fails
        // then.
        if (program.contains(QLatin1Char('%')) || !QDir().mkpath(QFileInfo(program).absolutePath()))
            return false;
        // An old link or file at that place is removed first, since QFile::link does not overwrite
        // an existing file.
        QFile::remove(program);
        if (!QFile::link(executable, program))
            return false;
    }
    if (!writeFile(DesktopEntryPath(dataHome), DesktopEntry(program)))
        return false;
    if (!iconSvg.isEmpty() && !writeFile(IconPath(dataHome), iconSvg))
        return false;
    return true;
}

void TFileTypeRegistration::UpdateDatabases(const QString &dataHome) {
    // The tools run detached after this returns, and their outcome is never checked; the mime
    // folder passed is the one that holds packages/.
    const QString mimeTool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (!mimeTool.isEmpty())
        QProcess::startDetached(mimeTool, {QDir(dataHome).filePath(QStringLiteral("mime"))});
    const QString desktopTool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (!desktopTool.isEmpty())
        QProcess::startDetached(desktopTool, {QDir(dataHome).filePath(QStringLiteral("applications"))});
}
