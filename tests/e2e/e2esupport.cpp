/*
 * Helpers for tests that run the real program. waitFor polls conditions, mainBarButton turns a
 * slot into a screen point, and two painters make 1920 by 1080 desktop pictures. XServer starts
 * Xvfb on a free display number, optionally with openbox, then drives pointer and keyboard by
 * running xdotool with DISPLAY set for each call. AppRun launches the program with a private HOME
 * and XDG folders, on a given display or offscreen. It gathers the program's merged output into
 * one text and timestamped lines, and answers waits and timing queries from them.
 */
#include "e2esupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QThread>

namespace e2e {

QString programPath() {
    return QStringLiteral(SLATEWISE_PROGRAM);
}

// The condition is tried before the deadline each round, so it runs at least once even with a zero
// timeout, and a success on the last round still counts.
bool waitFor(const std::function<bool()> &condition, int timeoutMs, int stepMs) {
    const qint64 end = QDateTime::currentMSecsSinceEpoch() + timeoutMs;
    while (true) {
        QCoreApplication::processEvents();
        if (condition())
            return true;
        if (QDateTime::currentMSecsSinceEpoch() >= end)
            return false;
        QThread::msleep(stepMs);
    }
}

QPoint mainBarButton(const QRect &toolbar, int slot) {
    // Slot 6: x = 132, plus 7 for slot >= 4, giving 139; the point is the top-left plus (2 + 1 +
    // 139 + 11, 21 + 11) = (153, 32). Slot 10 passes all three thresholds: 220 + 21 = 241.
    int x = slot * 22;
    if (slot >= 4)
        x += 7;
    if (slot >= 7)
        x += 7;
    if (slot >= 10)
        x += 7;
    return toolbar.topLeft() + QPoint(2 + 1 + x + 11, 21 + 11);
}

QImage gradientDesktop() {
    QImage img(1920, 1080, QImage::Format_RGB32);
    QPainter p(&img);
    for (int y = 0; y < 1080; ++y)
        p.fillRect(0, y, 1920, 1, QColor(60 + y * 120 / 1080, 120 + y * 100 / 1080, 200));
    p.fillRect(QRect(1200, 600, 300, 200), QColor(255, 128, 0));
    p.fillRect(QRect(120, 120, 100, 80), QColor(0, 160, 60));
    // Drawn last, the magenta block covers the corner where it overlaps the green one; both lie
    // inside the (100, 100) to (300, 250) rectangle that captureRectangle drags.
    p.fillRect(QRect(200, 180, 60, 50), QColor(200, 0, 120));
    return img;
}

QImage plainDesktop(const QColor &color) {
    QImage img(1920, 1080, QImage::Format_RGB32);
    img.fill(color);
    return img;
}

bool sameColor(const QColor &a, const QColor &b, int tolerance) {
    // Alpha is ignored; with tolerance 2, (10, 20, 30) and (12, 18, 31) count as the same.
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// --- XServer

XServer::~XServer() {
    stop();
}

bool XServer::start(const QSize &size, bool withWindowManager) {
    // A display number can be taken between our check and the server's start; try again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (startOnce(size, withWindowManager))
            return true;
        // Stopping clears whatever the failed attempt left running before the next attempt draws a
        // new random base.
        stop();
    }
    return false;
}

bool XServer::startOnce(const QSize &size, bool withWindowManager) {
    // Start at a random place so that parallel runs seldom try the same numbers.
    const int base = 200 + int(QRandomGenerator::global()->bounded(600));
    for (int attempt = 0; attempt < 40; ++attempt) {
        const int n = base + attempt;
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
            QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            continue;
        xvfb = std::make_unique<QProcess>();
        xvfb->setStandardOutputFile(QProcess::nullDevice());
        xvfb->setStandardErrorFile(QProcess::nullDevice());
        xvfb->start(QStringLiteral("Xvfb"),
                    {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                     QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        // A process that cannot start at all ends this attempt instead of moving to the next
        // number.
        if (!xvfb->waitForStarted(3000))
            return false;
        displayName = QStringLiteral(":%1").arg(n);
        const bool up = waitFor(
            [&] {
                return xvfb->state() != QProcess::Running ||
                       QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n));
            },
            5000);
        // The wait also ends early if Xvfb exits; it then counts as failed and the next number is
        // tried.
        if (up && xvfb->state() == QProcess::Running)
            break;
        xvfb.reset();
        displayName.clear();
    }
    if (!xvfb)
        return false;
    // The socket exists slightly before the server answers.
    auto answers = [&] {
        QProcess probe;
        probe.setStandardOutputFile(QProcess::nullDevice());
        probe.setStandardErrorFile(QProcess::nullDevice());
        probe.start(QStringLiteral("xdpyinfo"), {QStringLiteral("-display"), displayName});
        return probe.waitForFinished(3000) && probe.exitCode() == 0;
    };
    if (!waitFor(answers, 5000))
        return false;
    if (withWindowManager) {
        wm = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), displayName);
        wm->setProcessEnvironment(env);
        wm->setStandardOutputFile(QProcess::nullDevice());
        wm->setStandardErrorFile(QProcess::nullDevice());
        wm->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!wm->waitForStarted(3000))
            return false;
        // openbox announces itself on the root window once it manages the screen.
        if (!waitFor(
                [&] {
                    QProcess xprop;
                    xprop.start(QStringLiteral("xprop"),
                                {QStringLiteral("-display"), displayName, QStringLiteral("-root"),
                                 QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
                    xprop.waitForFinished(2000);
                    return xprop.readAllStandardOutput().contains("window id");
                },
                10000, 100))
            return false;
    }
    return true;
}

void XServer::stop() {
    // The window manager is stopped before the server it is connected to; each gets terminate,
    // then kill after 3 seconds.
    for (auto *p : {wm.get(), xvfb.get()}) {
        if (p && p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(1000);
            }
        }
    }
    wm.reset();
    xvfb.reset();
}

QString XServer::xdotool(const QStringList &arguments, int *exitCode) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), displayName);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), arguments);
    p.waitForFinished(5000);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QStringList XServer::findWindows(const QString &titleRegex) const {
    const QString out = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--name"), QStringLiteral("^%1$").arg(titleRegex)});
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QRect XServer::windowGeometry(const QString &windowId) const {
    const QString out = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), windowId});
    QRect r;
    for (const QString &line : out.split(QLatin1Char('\n'))) {
        // moveLeft and moveTop keep the size and setWidth and setHeight keep the corner, so the
        // KEY=VALUE lines may come in any order; empty output gives a null rectangle.
        const QString key = line.section(QLatin1Char('='), 0, 0), value = line.section(QLatin1Char('='), 1);
        if (key == QLatin1String("X"))
            r.moveLeft(value.toInt());
        else if (key == QLatin1String("Y"))
            r.moveTop(value.toInt());
        else if (key == QLatin1String("WIDTH"))
            r.setWidth(value.toInt());
        else if (key == QLatin1String("HEIGHT"))
            r.setHeight(value.toInt());
    }
    return r;
}

void XServer::moveMouse(const QPoint &to) const {
    // Small steps with short pauses: the program sees a real movement.
    const QString loc = xdotool({QStringLiteral("getmouselocation"), QStringLiteral("--shell")});
    QPoint from;
    for (const QString &line : loc.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("X=")))
            from.setX(line.mid(2).toInt());
        else if (line.startsWith(QLatin1String("Y=")))
            from.setY(line.mid(2).toInt());
    }
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        // Dividing a QPoint rounds each coordinate: from (0, 0) to (100, 50) the first step lands
        // on (13, 6) and the eighth exactly on the target.
        const QPoint p = from + (to - from) * i / steps;
        xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
        QThread::msleep(15);
    }
}

void XServer::click(const QPoint &at, int button) const {
    moveMouse(at);
    QThread::msleep(50);
    xdotool({QStringLiteral("click"), QString::number(button)});
}

void XServer::press(int button) const {
    xdotool({QStringLiteral("mousedown"), QString::number(button)});
}

void XServer::release(int button) const {
    xdotool({QStringLiteral("mouseup"), QString::number(button)});
}

QImage XServer::screenshot() const {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/import"),
            {QStringLiteral("-display"), displayName, QStringLiteral("-window"), QStringLiteral("root"),
             QStringLiteral("png:-")});
    // A failed import yields a null image; the RGB32 conversion matches the format the desktop
    // pictures are made in.
    p.waitForFinished(10000);
    QImage img;
    img.loadFromData(p.readAllStandardOutput(), "PNG");
    return img.convertToFormat(QImage::Format_RGB32);
}

// --- AppRun

AppRun::AppRun() {
    for (const char *sub : {"data", "config", "cache", "runtime", "state"})
        QDir(root.path()).mkpath(QLatin1String(sub));
    // The XDG base-directory rules expect XDG_RUNTIME_DIR to be accessible by its owner only.
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

AppRun::~AppRun() {
    if (proc.state() != QProcess::NotRunning) {
        proc.terminate();
        if (!proc.waitForFinished(3000)) {
            proc.kill();
            proc.waitForFinished(2000);
        }
    }
}

QProcessEnvironment AppRun::environment(const QString &display) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME and each XDG folder point into root, so settings, data and caches stay apart from the
    // user's and from other runs.
    env.insert(QStringLiteral("HOME"), root.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), root.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("slatewise.*.info=true"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    if (display.isEmpty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("DISPLAY"));
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
    }
    return env;
}

bool AppRun::start(const QStringList &arguments, const QString &display, const QString &workingFolder) {
    displayName = display;
    proc.setProcessEnvironment(environment(display));
    proc.setWorkingDirectory(workingFolder.isEmpty() ? root.path() : workingFolder);
    // Log lines go to standard error; merging puts them into the same reads as standard output.
    proc.setProcessChannelMode(QProcess::MergedChannels);
    startedAt = QDateTime::currentMSecsSinceEpoch();
    proc.start(programPath(), arguments);
    return proc.waitForStarted(5000);
}

// Returns the exit code, -1 when it outlived timeoutMs and was killed, -2 when it crashed; it
// reuses the last start's display, and so the same home and folders.
int AppRun::runAgain(const QStringList &arguments, const QString &workingFolder, int timeoutMs) const {
    QProcess second;
    second.setProcessEnvironment(environment(displayName));
    second.setWorkingDirectory(workingFolder);
    second.start(programPath(), arguments);
    if (!second.waitForFinished(timeoutMs)) {
        second.kill();
        second.waitForFinished(1000);
        return -1;
    }
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -2;
}

void AppRun::collect() {
    // Each line of the chunk is stamped with the time it was read, not the time it was printed.
    const QByteArray chunk = proc.readAll();
    if (chunk.isEmpty())
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    output += QString::fromUtf8(chunk);
    for (const QString &line : QString::fromUtf8(chunk).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines.append({now, line});
}

bool AppRun::waitForLine(const QString &text, int timeoutMs) {
    return waitFor(
        [&] {
            // Blocks up to 20 ms for new output; the search covers everything collected so far, so
            // text printed before this call matches at once.
            proc.waitForReadyRead(20);
            collect();
            return output.contains(text);
        },
        timeoutMs, 5);
}

qint64 AppRun::lineTimeMs(const QString &text) const {
    for (const auto &entry : lines) {
        // The first collected line containing text decides; -1 when none has been collected yet.
        if (entry.second.contains(text))
            return entry.first - startedAt;
    }
    return -1;
}

bool AppRun::waitForExit(int timeoutMs) {
    // State is checked first, since waitForFinished returns false for a process that is not
    // running.
    const bool done = proc.state() == QProcess::NotRunning || proc.waitForFinished(timeoutMs);
    collect();
    return done;
}

QString AppRun::log() {
    collect();
    return output;
}

} // namespace e2e
