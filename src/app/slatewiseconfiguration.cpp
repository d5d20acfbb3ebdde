#include "slatewiseconfiguration.h"

#include "privateroot.h"

#include "inireader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

TSlatewiseConfiguration *Configuration = nullptr;

namespace {

QString withSeparator(const QString &folder) {
    if (folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

} // namespace

TSlatewiseConfiguration::TSlatewiseConfiguration()
    : TSlatewiseConfiguration(QCoreApplication::applicationFilePath(), SystemUserDataFolder()) {}

TSlatewiseConfiguration::TSlatewiseConfiguration(const QString &executablePath, const QString &userData)
    : userDataFolder(userData) {
    appFolder = withSeparator(QFileInfo(executablePath).absolutePath());
    readConfigurationFile(ConfigurationFileFor(executablePath));
}

QString TSlatewiseConfiguration::ConfigurationFileFor(const QString &executablePath) {
    const QFileInfo info(executablePath);
    QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot starts a hidden name, not an extension.
    if (dot > 0)
        name.truncate(dot);
    return withSeparator(info.absolutePath()) + name + QStringLiteral(".configuration");
}

QString TSlatewiseConfiguration::SystemUserDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

void TSlatewiseConfiguration::readConfigurationFile(const QString &path) {
    // Missing file, section or key, a value that is no integer and any read error all
    // leave the portable default.
    const auto value =
        IniReader::readInteger(path, QStringLiteral("SLATEWISE"), QStringLiteral("ExecutedFromUSB"));
    executedFromUSB = value ? *value != 0 : true;
    const auto keyboard =
        IniReader::readString(path, QStringLiteral("SLATEWISE"), QStringLiteral("KeyboardCommand"));
    if (keyboard && !keyboard->isEmpty())
        keyboardCommand = *keyboard;
}

QString TSlatewiseConfiguration::ImagesFolder() const {
    QString folder;
    if (executedFromUSB)
        folder = appFolder + QStringLiteral("Images/");
    else
        // An empty user data folder leaves the path starting at the root, as the system
        // would resolve it.
        folder = userDataFolder + QStringLiteral("/Veltrix/Slatewise/Images/");
    return EnsureFolder(folder);
}

QString TSlatewiseConfiguration::CapturesFolder() const {
    return EnsureFolder(ImagesFolder() + QStringLiteral("Captures/"));
}

QString TSlatewiseConfiguration::TempFolder() const {
    // The shared temporary folder is open to every user: the program's own folder in its
    // private root instead.
    return PrivateRoot::processFolder();
}

QString TSlatewiseConfiguration::EnsureFolder(const QString &path) {
    if (!QFileInfo(path).isDir())
        QDir().mkpath(path);
    return path;
}
