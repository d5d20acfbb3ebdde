/*
 * Tests three startup pieces on their own, without the main window. File type registration writes
 * a MIME package, a desktop entry and an icon under a given data folder, quoting or redirecting
 * the program path so the Exec line stays valid. The crash reporter runs a callable, catches any
 * exception, calls OnException and shows at most one message at a time. TAppInstances takes a
 * per-folder lock with claim(); the holder calls listen() to serve a local socket, and a later
 * instance that fails to claim calls forward() to send its arguments and working folder, which the
 * holder emits as CmdLineReceived after ParseHandOver accepts the bytes. The hand-over is also
 * checked for malformed input, oversized frames and a server owned by another user.
 */
#include "appinstances.h"
#include "crashreporter.h"
#include "filetyperegistration.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// An unreadable file yields an empty array, so a missing output fails the following contains or
// equality check instead of aborting the test.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(FileTypeRegistration, WritesMimePackageDesktopEntryAndIcon) {
    QTemporaryDir home;
    ASSERT_TRUE(
        TFileTypeRegistration::Write(home.path(), QStringLiteral("/opt/slate wise/slatewise"), "<svg/>"));
    const QByteArray mime = readAll(home.filePath(QStringLiteral("mime/packages/slatewise.xml")));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.slate\" case-sensitive=\"true\"/>"));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.xslate\" case-sensitive=\"true\"/>"));
    const QByteArray desktop = readAll(home.filePath(QStringLiteral("applications/slatewise.desktop")));
    // The quoted path is followed by the %f field code that receives the opened file.
    EXPECT_TRUE(desktop.contains("Exec=\"/opt/slate wise/slatewise\" %f\n"));
    EXPECT_TRUE(desktop.contains("MimeType=application/x-slatewise-slate;application/x-slatewise-xslate;"));
    EXPECT_TRUE(desktop.contains("Icon=slatewise\n"));
    EXPECT_EQ(readAll(home.filePath(QStringLiteral("icons/hicolor/scalable/apps/slatewise.svg"))), "<svg/>");

    // Rewritten at every start: a second executable takes over.
    ASSERT_TRUE(TFileTypeRegistration::Write(home.path(), QStringLiteral("/usr/bin/other"), QByteArray()));
    EXPECT_TRUE(readAll(home.filePath(QStringLiteral("applications/slatewise.desktop")))
                    .contains("\"/usr/bin/other\""));
}

TEST(FileTypeRegistration, ExecQuoting) {
    struct Case {
        const char *path, *quoted;
    };
    // Written as C++ literals, so the real text has half the backslashes: "$" and a double quote
    // each get two backslashes before them, a backslash becomes four, and "%" becomes "%%", all
    // inside double quotes.
    const Case cases[] = {
        {"/usr/bin/slatewise", "\"/usr/bin/slatewise\""},
        {"/a b/$x", "\"/a b/\\\\$x\""},
        {"/q\"uote", "\"/q\\\\\"uote\""},
        {"/back\\slash", "\"/back\\\\\\\\slash\""},
        {"/100%", "\"/100%%\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TFileTypeRegistration::QuoteExecArgument(QString::fromUtf8(c.path)),
                  QString::fromUtf8(c.quoted));
}

TEST(FileTypeRegistration, APercentInTheProgramsPathStillGivesAValidEntry) {
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("100% sure"));
    QDir().mkpath(folder);
    const QString program = folder + QStringLiteral("/slatewise");
    // Copying /bin/true makes the program path a real executable, which the launcher symlink must
    // point to.
    QFile::copy(QStringLiteral("/bin/true"), program);
    ASSERT_TRUE(TFileTypeRegistration::Write(home.filePath("data"), program, QByteArray()));
    const QString entryPath = TFileTypeRegistration::DesktopEntryPath(home.filePath("data"));
    const QByteArray entry = readAll(entryPath);
    const QString launcher = TFileTypeRegistration::LauncherPath(home.filePath("data"));
    // Exec names the launcher from LauncherPath, not the program whose folder contains "%", so the
    // only "%" left is the %f field code.
    EXPECT_TRUE(entry.contains("Exec=\"" + launcher.toUtf8() + "\" %f\n")) << entry.constData();
    EXPECT_EQ(QFileInfo(launcher).symLinkTarget(), program);
    // The entry holds no "%" but its field code.
    EXPECT_EQ(entry.count('%'), 1);

    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    QProcess validate;
    validate.start(validator, {entryPath});
    ASSERT_TRUE(validate.waitForFinished(10000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().constData();
    // Errors are reported as "error:"; hints about the menu categories are fine.
    EXPECT_FALSE(validate.readAllStandardOutput().contains("error"));
}

TEST(FileTypeRegistration, FailureStopsSilentlyAndKeepsEarlierFiles) {
    QTemporaryDir home;
    // A file where the applications folder should be: the MIME package goes in, the rest fails.
    QFile blocker(home.filePath(QStringLiteral("applications")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Write returns false at the blocked folder; the icon's absence shows it stops there instead
    // of writing the remaining files.
    EXPECT_FALSE(TFileTypeRegistration::Write(home.path(), QStringLiteral("/usr/bin/slatewise"), "<svg/>"));
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("mime/packages/slatewise.xml"))));
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("icons/hicolor/scalable/apps/slatewise.svg"))));
}

TEST(CrashReporter, LogsShowsOnceAndBringsTheToolbarBack) {
    TCrashReporter reporter;
    QStringList shown;
    int fronts = 0;
    // OnException fires for every caught error, the nested one inside ShowMessage included, so one
    // shown message goes with two fronts.
    reporter.OnException = [&] { ++fronts; };
    reporter.ShowMessage = [&](const QString &message) {
        shown << message;
        // An error while the first box is open gets no box of its own.
        reporter.Run([]() -> bool { throw std::runtime_error("second"); });
    };
    // Without an error Run passes the callable's true through and calls neither hook.
    EXPECT_TRUE(reporter.Run([] { return true; }));
    EXPECT_EQ(fronts, 0);

    EXPECT_FALSE(reporter.Run([]() -> bool { throw std::runtime_error("disk on fire"); }));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("disk on fire")));
    EXPECT_EQ(fronts, 2);

    // An int is caught like a std::exception; the first box has closed, so a message shows again,
    // while its nested throw still gets none, giving two messages and not three.
    EXPECT_FALSE(reporter.Run([]() -> bool { throw 42; }));
    EXPECT_EQ(shown.size(), 2) << "a later error is shown again";
}

TEST(AppInstances, SecondClaimForwardsToTheFirst) {
    QTemporaryDir runtime;
    TAppInstances first(runtime.path());
    ASSERT_TRUE(first.claim());
    ASSERT_TRUE(first.listen());
    // Each recorded emission holds the argument list first and the working folder second.
    QSignalSpy received(&first, &TAppInstances::CmdLineReceived);

    // The second start waits for the first's answer, which comes from this thread's loop.
    std::atomic<int> outcome{-1};
    std::thread second([&] {
        TAppInstances other(runtime.path());
        if (other.claim()) {
            outcome = 2;
            return;
        }
        // The empty entry in the middle checks that empty arguments keep their place through the
        // hand-over.
        outcome = other.forward({QStringLiteral("doc one.slate"), QString(), QStringLiteral("-x")},
                                QStringLiteral("/work"), 5000)
                      ? 1
                      : 0;
    });
    // Waiting on the spy before join matters: join would block this loop, the answer could not
    // come, and forward would fail after 5000 ms.
    EXPECT_TRUE(received.wait(5000));
    second.join();
    EXPECT_EQ(outcome.load(), 1);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.at(0).at(0).toStringList(),
              QStringList({QStringLiteral("doc one.slate"), QString(), QStringLiteral("-x")}));
    EXPECT_EQ(received.at(0).at(1).toString(), QStringLiteral("/work"));
}

TEST(AppInstances, LockGoesWithItsHolder) {
    QTemporaryDir runtime;
    {
        TAppInstances first(runtime.path());
        ASSERT_TRUE(first.claim());
        TAppInstances second(runtime.path());
        EXPECT_FALSE(second.claim());
    }
    // first's lock went away with it at the end of the block, so a new instance can claim again.
    TAppInstances later(runtime.path());
    EXPECT_TRUE(later.claim());
    // Nobody listens: the hand-over gives up instead of hanging.
    TAppInstances orphan(runtime.path());
    // later holds the lock but never called listen, so orphan cannot claim and finds no server;
    // the 300 ms timeout bounds forward's wait.
    EXPECT_FALSE(orphan.claim());
    EXPECT_FALSE(orphan.forward({}, QStringLiteral("/"), 300));
}

TEST(AppInstances, MalformedHandOverIsDropped) {
    QTemporaryDir runtime;
    TAppInstances first(runtime.path());
    ASSERT_TRUE(first.claim());
    ASSERT_TRUE(first.listen());
    QSignalSpy received(&first, &TAppInstances::CmdLineReceived);
    QLocalSocket socket;
    socket.connectToServer(first.serverName());
    ASSERT_TRUE(socket.waitForConnected(2000));
    // The payload is a serialized byte array, not a hand-over, so the server must drop it without
    // emitting.
    QByteArray junk;
    {
        QDataStream out(&junk, QIODevice::WriteOnly);
        out << QByteArray("not a command line");
    }
    socket.write(junk);
    socket.flush();
    // Half a second gives the server time to read and reject the bytes.
    EXPECT_FALSE(received.wait(500));
    EXPECT_EQ(received.size(), 0);
}

namespace {
// Polls the condition, running pending events for up to 20 ms and sleeping 5 ms per round, so
// socket state changes are delivered; false once more than timeoutMs have passed.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}
} // namespace

TEST(AppInstances, HandOverCountsAreBoundedByTheBytesThatCame) {
    // Builds a hand-over body: a marker word, the folder, an entry count, then the given entries,
    // letting the count disagree with how many entries are written.
    auto body = [](quint32 count, const QStringList &entries) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The stream version is pinned so the written strings' encoding does not follow the
        // library's default.
        out.setVersion(QDataStream::Qt_6_0);
        out << quint32(0x53574931) << QStringLiteral("/work") << count;
        for (const QString &e : entries)
            out << e;
        return bytes;
    };
    QStringList arguments;
    QString folder;
    EXPECT_TRUE(TAppInstances::ParseHandOver(body(2, {"a.slate", "b"}), &arguments, &folder));
    EXPECT_EQ(arguments, QStringList({"a.slate", "b"}));
    EXPECT_EQ(folder, QStringLiteral("/work"));
    // A count of two thousand million entries in a message of a few bytes sizes nothing.
    EXPECT_FALSE(TAppInstances::ParseHandOver(body(0x7FFFFFFF, {"a"}), &arguments, &folder));
    // A count of three with two entries fails because the third would run past the end of the
    // bytes.
    EXPECT_FALSE(TAppInstances::ParseHandOver(body(3, {"a", "b"}), &arguments, &folder));
    // Two bytes cannot hold even the 32-bit marker word.
    EXPECT_FALSE(TAppInstances::ParseHandOver(QByteArray("\x53\x57"), &arguments, &folder));

    // On the socket: a frame announcing 4 GB is refused at once, without waiting for it.
    QTemporaryDir runtime;
    TAppInstances first(runtime.path());
    ASSERT_TRUE(first.claim());
    ASSERT_TRUE(first.listen());
    QLocalSocket socket;
    socket.connectToServer(first.serverName());
    ASSERT_TRUE(socket.waitForConnected(2000));
    // The length 8 is passed explicitly so all eight bytes are sent as written.
    socket.write(QByteArray("\xFF\xFF\xFF\xF0"
                            "abcd",
                            8));
    socket.flush();
    // Success here means the server closed the connection on reading the announced size, within
    // two seconds.
    EXPECT_TRUE(waitUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 2000));
}

// A server of another user at the hand-over's socket (only a foreign folder could hold one)
// gets no command line: the peer's user is checked before anything is written.
TEST(AppInstances, ForeignServerGetsNothing) {
    // Switching the child to another user requires root.
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to run a server as another user";
    QTemporaryDir folder;
    ::chmod(QFile::encodeName(folder.path()).constData(), 0777);
    TAppInstances probe(folder.path());
    // probe never claims; it only supplies the socket path and the forward under test.
    const QByteArray path = QFile::encodeName(probe.serverName());
    // ready tells the parent the child is listening, and result carries back the number of bytes
    // the child received.
    int ready[2], result[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(result), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another user's server: accepts one connection and reports how many bytes came.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        const int s = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // Copying at most one byte less than sun_path leaves the terminating zero from the zeroed
        // struct.
        std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
        if (bind(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || listen(s, 1) != 0)
            _exit(3);
        char c = 'r';
        (void)!write(ready[1], &c, 1);
        const int peer = accept(s, nullptr, nullptr);
        // A one-second receive timeout makes read return even if the client holds the connection
        // open and sends nothing.
        timeval wait{1, 0};
        setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char buffer[256];
        const ssize_t got = read(peer, buffer, sizeof buffer);
        // A timeout or error (-1) and a closed connection (0) both count as zero bytes.
        const int count = got > 0 ? int(got) : 0;
        (void)!write(result[1], &count, sizeof count);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    // forward must refuse the foreign peer and return false within its 1500 ms.
    EXPECT_FALSE(probe.forward({QStringLiteral("secret.slate")}, QStringLiteral("/home"), 1500));
    int count = -1;
    ASSERT_EQ(read(result[0], &count, sizeof count), ssize_t(sizeof count));
    EXPECT_EQ(count, 0) << "the foreign server was sent the command line";
    int status = 0;
    // Reaps the child so no zombie process is left.
    waitpid(child, &status, 0);
}
