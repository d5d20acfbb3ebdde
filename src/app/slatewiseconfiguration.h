#pragma once

#include <QString>

// Where the program keeps its files. Portable mode (the default) keeps images beside the
// executable; per-user mode keeps them in the user's data folder. The choice comes from an
// INI file beside the executable that the program only ever reads.
class TSlatewiseConfiguration {
  public:
    // Reads the configuration of the running executable.
    TSlatewiseConfiguration();
    // For a given executable path and user data folder (empty: the system reported none).
    TSlatewiseConfiguration(const QString &executablePath, const QString &userDataFolder);

    // Folder of the executable, with a trailing separator.
    QString AppFolder() const { return appFolder; }
    bool ExecutedFromUSB() const { return executedFromUSB; }
    // The on-screen keyboard command line (key "KeyboardCommand"; default "onboard").
    QString KeyboardCommand() const { return keyboardCommand; }

    // Each of these ends with a separator and has been created when it was missing.
    QString ImagesFolder() const;
    QString CapturesFolder() const;
    QString TempFolder() const;

    // Creates the folder with every missing parent. A failure is not reported: the path comes
    // back all the same and the caller's own file operation fails later.
    static QString EnsureFolder(const QString &path);

    // The executable's path with its extension replaced by ".configuration".
    static QString ConfigurationFileFor(const QString &executablePath);
    // The user's data folder as the system reports it ($XDG_DATA_HOME or its default).
    static QString SystemUserDataFolder();

  private:
    void readConfigurationFile(const QString &path);

    QString appFolder;
    bool executedFromUSB = true;
    QString keyboardCommand = QStringLiteral("onboard");
    QString userDataFolder;
};

// The program-wide configuration, created before any window and freed at the very end.
extern TSlatewiseConfiguration *Configuration;
