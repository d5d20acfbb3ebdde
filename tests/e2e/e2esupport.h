#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// Support for tests that run the real program: an X server of their own, the program with
// a private home, and a few ways to look at and poke the screen.
namespace e2e {

// Window titles the tests look for.
inline const QString kToolbar = QStringLiteral("Slatewise");
inline const QString kOverlay = QStringLiteral("frmSlatewiseDraw");
inline const QString kTrash = QStringLiteral("Slatewise trash");
inline const QString kPages = QStringLiteral("Slatewise pages");
inline const QString kSaveDialog = QStringLiteral("Slatewise - Enter file name");
inline const QString kOpenDialog = QStringLiteral("Slatewise - Open file");
inline const QString kBusy = QStringLiteral("Slatewise - Please wait");

// Centre of the main bar's button at `slot` (0 Mouse, 1 Presentation, 2 Shapes, 3 Designer,
// 4 New, 5 Open, 6 Save, 7 Chalkon tools, 9 Capture, 10 Undo), given the separators after
// slots 3, 6 and 9.
QPoint mainBarButton(const QRect &toolbar, int slot);

// A desktop that is easy to recognise: a gradient with coloured blocks.
QImage gradientDesktop();
// A plain desktop, so that thin dark lines, ink and shadows show.
QImage plainDesktop(const QColor &color);

bool sameColor(const QColor &a, const QColor &b, int tolerance = 2);

// Path of the built program.
QString programPath();

// Polls `condition` (processing events) until it holds or `timeoutMs` passes.
bool waitFor(const std::function<bool()> &condition, int timeoutMs, int stepMs = 25);

// An Xvfb on a free display number, optionally with openbox managing its windows.
class XServer {
  public:
    XServer() = default;
    ~XServer();
    bool start(const QSize &size = QSize(1920, 1080), bool withWindowManager = false);
    void stop();
    QString display() const { return displayName; }
    bool hasWindowManager() const { return wm != nullptr; }

    // xdotool with DISPLAY set; returns its standard output, trimmed.
    QString xdotool(const QStringList &arguments, int *exitCode = nullptr) const;
    // Visible windows whose title matches the regular expression exactly.
    QStringList findWindows(const QString &titleRegex) const;
    QRect windowGeometry(const QString &windowId) const;
    // Moves the pointer in small steps (merged motion is fine) and clicks.
    void moveMouse(const QPoint &to) const;
    void click(const QPoint &at, int button = 1) const;
    void press(int button = 1) const;
    void release(int button = 1) const;
    QImage screenshot() const;

  private:
    bool startOnce(const QSize &size, bool withWindowManager);

    std::unique_ptr<QProcess> xvfb;
    std::unique_ptr<QProcess> wm;
    QString displayName;
};

// The program started with its own HOME, XDG folders and runtime folder, its start-up and
// document log lines enabled on standard error.
class AppRun {
  public:
    AppRun();
    ~AppRun();
    // `display` empty: the offscreen platform.
    bool start(const QStringList &arguments = {}, const QString &display = QString(),
               const QString &workingFolder = QString());
    // A further start sharing this run's home and runtime folder.
    int runAgain(const QStringList &arguments, const QString &workingFolder, int timeoutMs = 10000) const;
    bool waitForLine(const QString &text, int timeoutMs);
    bool waitForExit(int timeoutMs);
    QString log();
    QString home() const { return root.path(); }
    QString dataHome() const { return root.filePath(QStringLiteral("data")); }
    QProcess &process() { return proc; }
    qint64 startedAtMs() const { return startedAt; }
    qint64 lineTimeMs(const QString &text) const;

  private:
    QProcessEnvironment environment(const QString &display) const;
    void collect();

    QTemporaryDir root;
    QProcess proc;
    QString displayName;
    QString output;
    QList<QPair<qint64, QString>> lines;
    qint64 startedAt = 0;
};

} // namespace e2e
