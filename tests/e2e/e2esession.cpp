/*
 * Drives the program the way a user would on a private 1920 by 1080 X server. The calls must come
 * in order: startServer, then showDesktop, then startProgram, which records the toolbar's window
 * id. Every later click is placed from that toolbar's current geometry, and windows are found by
 * exact title through the server's xdotool calls. Most steps poll with waitFor for a window, log
 * line or file, with short fixed pauses between them.
 */
#include "e2esession.h"

#include "imagecompare.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace e2e {

bool Session::startServer(bool withWindowManager) {
    return x.start(QSize(1920, 1080), withWindowManager);
}

bool Session::showDesktop(const QImage &picture) {
    desktop = picture;
    // The picture goes through a PNG in the session's temporary folder because display reads a
    // file; true only when the save succeeds and display finishes within 15 seconds.
    const QString file = folder.filePath(QStringLiteral("desktop.png"));
    if (!desktop.save(file))
        return false;
    QProcess display;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.display());
    display.setProcessEnvironment(env);
    display.start(QStringLiteral("/usr/bin/display"),
                  {QStringLiteral("-window"), QStringLiteral("root"), file});
    return display.waitForFinished(15000);
}

bool Session::startProgram(const QStringList &arguments, const QString &workingFolder) {
    // Three gates in order: the process starts, its log prints "toolbar shown" within 15 seconds,
    // and a window titled exactly kToolbar shows within 5 more; failing any leaves toolbar unset.
    if (!app.start(arguments, x.display(), workingFolder) ||
        !app.waitForLine(QStringLiteral("toolbar shown"), 15000) ||
        !waitFor([&] { return !x.findWindows(kToolbar).isEmpty(); }, 5000))
        return false;
    toolbar = x.findWindows(kToolbar).first();
    // The splash is gone before the desktop is looked at.
    if (!app.waitForLine(QStringLiteral("splash hidden"), 6000))
        return false;
    QThread::msleep(300);
    return true;
}

QRect Session::toolbarRect() const {
    return x.windowGeometry(toolbar);
}

bool Session::toolbarAtTop(int timeoutMs) const {
    return waitFor([&] { return toolbarRect().top() == 0; }, timeoutMs);
}

bool Session::overlayShown() const {
    return !x.findWindows(kOverlay).isEmpty();
}

void Session::clickMainBar(int slot, int thenWaitMs) const {
    // The rectangle is read again on every click, so a toolbar that has moved is still hit.
    x.click(mainBarButton(toolbarRect(), slot));
    if (thenWaitMs > 0)
        QThread::msleep(thenWaitMs);
}

bool Session::enterMode(int slot) const {
    clickMainBar(slot);
    // The overlay must appear within 5 seconds, then the toolbar must be back at y 0 within
    // toolbarAtTop's default 3 seconds.
    return waitFor([&] { return overlayShown(); }, 5000) && toolbarAtTop();
}

void Session::drag(const QPoint &from, const QPoint &to, const std::function<void()> &during,
                   const DragPace &pace) const {
    x.moveMouse(from);
    QThread::msleep(pace.beforePressMs);
    x.press();
    if (pace.afterPressMs > 0)
        QThread::msleep(pace.afterPressMs);
    // With the default six steps from (0, 0) to (120, 60) the targets are (20, 10), (40, 20) and
    // so on up to (120, 60), each with moveMouse's own eight sub-steps; zero steps releases at
    // from.
    for (int i = 1; i <= pace.steps; ++i) {
        x.moveMouse(from + (to - from) * i / pace.steps);
        QThread::msleep(40);
    }
    QThread::msleep(300);
    if (during)
        during();
    x.release();
    QThread::msleep(pace.afterReleaseMs);
}

void Session::stroke(const QList<QPoint> &points) const {
    // points must not be empty; the press happens at the first point, which the loop then visits
    // again.
    x.moveMouse(points.first());
    x.press();
    for (const QPoint &p : points) {
        x.moveMouse(p);
        QThread::msleep(20);
    }
    x.release();
}

void Session::typeInto(const QString &window, const QString &text) const {
    // --sync waits until the window has the focus; ctrl+a selects what the field holds so the
    // typed text replaces it, and Return confirms.
    x.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    QThread::msleep(150);
    x.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    x.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), text});
    QThread::msleep(100);
    x.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
}

bool Session::answerFileDialog(const QString &title, const QString &path) const {
    // Polls every 100 ms, up to 8 seconds for the dialog to show and 5 for it to close after
    // typing.
    if (!waitFor([&] { return !x.findWindows(title).isEmpty(); }, 8000, 100))
        return false;
    QThread::msleep(400);
    typeInto(x.findWindows(title).first(), path);
    return waitFor([&] { return x.findWindows(title).isEmpty(); }, 5000, 100);
}

QString Session::saveLesson(const QString &nameWithoutExtension) const {
    clickMainBar(6);
    if (!answerFileDialog(kSaveDialog, nameWithoutExtension))
        return QString();
    // The size check uses the name as passed, so a relative name is resolved against the test's
    // own working directory.
    const QString saved = nameWithoutExtension + QStringLiteral(".slate");
    if (!waitFor([&] { return QFileInfo(saved).size() > 0; }, 10000))
        return QString();
    waitFor([&] { return x.findWindows(kBusy).isEmpty(); }, 5000);
    QThread::msleep(300);
    return saved;
}

QString Session::captureRectangle() const {
    // Without a ".configuration" beside it the program keeps its images there too.
    const QDir captures(QFileInfo(programPath()).absolutePath() + QStringLiteral("/Images/Captures"));
    // Only files absent from this listing count as the capture; if several appear, the last one
    // listed is returned.
    const QStringList before = captures.entryList({QStringLiteral("*.png")}, QDir::Files);
    clickMainBar(9);
    // The toolbar steps aside, the selection window comes up after the capture's pause.
    QThread::msleep(1200);
    x.moveMouse(QPoint(100, 100));
    x.press();
    x.moveMouse(QPoint(200, 180));
    x.moveMouse(QPoint(300, 250));
    x.release();
    QString written;
    const bool came = waitFor(
        [&] {
            for (const QString &f : captures.entryList({QStringLiteral("*.png")}, QDir::Files)) {
                if (!before.contains(f))
                    written = captures.filePath(f);
            }
            return !written.isEmpty();
        },
        8000);
    // Fully written once the selection's pause is over.
    QThread::msleep(300);
    return came ? written : QString();
}

void Session::saveShot(const QImage &shot, const QString &name) const {
    QDir().mkpath(testOutputDir());
    shot.save(QDir(testOutputDir())
                  .filePath(name + (x.hasWindowManager() ? QStringLiteral("-openbox.png")
                                                         : QStringLiteral(".png"))));
}

} // namespace e2e
