// A bounded soak: a few hundred random user operations on a fixed seed (mode and tool
// buttons, drags on the page, keys, undo) against the real program on a bare X server. At
// the end the program still runs, reported no error, its toolbar is back on screen, and its
// resident memory stayed within stated bounds.
#include "e2esupport.h"

#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

const QString kOverlay = QStringLiteral("frmSlatewiseDraw");

// The operations, and the resident memory the second half of them may add. The first
// drawings fill the overlay's buffers, caches and undo levels (150 to 250 MB at 1920 x 1080
// in all); after that only the shapes on the page grow it, slowly. A leak of a picture per
// drawing would add far more.
constexpr int kOperations = 300;
constexpr int kWarmUp = kOperations / 2;
constexpr qint64 kGrowthBoundKb = 64 * 1024;
constexpr qint64 kTotalBoundKb = 512 * 1024;

qint64 residentKb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace

TEST(Soak, RandomOperationsLeaveTheProgramWellAndTheToolbarOnScreen) {
    e2e::XServer x;
    ASSERT_TRUE(x.start(QSize(1920, 1080), false)) << "no X server";
    e2e::AppRun app;
    ASSERT_TRUE(app.start({}, x.display()));
    ASSERT_TRUE(app.waitForLine(QStringLiteral("toolbar shown"), 15000)) << app.log().toStdString();
    ASSERT_TRUE(e2e::waitFor([&] { return !x.findWindows(e2e::kToolbar).isEmpty(); }, 5000));
    const QString toolbar = x.findWindows(e2e::kToolbar).first();
    ASSERT_TRUE(app.waitForLine(QStringLiteral("splash hidden"), 6000));
    const qint64 pid = app.process().processId();
    auto toolbarRect = [&] { return x.windowGeometry(toolbar); };

    qint64 before = 0;

    QRandomGenerator random(20261213);
    // One xdotool run per operation, its moves in small steps with short pauses.
    auto run = [&](QStringList commands) { x.xdotool(commands); };
    auto moveTo = [](QStringList &c, const QPoint &p) {
        c << QStringLiteral("mousemove") << QString::number(p.x()) << QString::number(p.y())
          << QStringLiteral("sleep") << QStringLiteral("0.02");
    };
    auto clickAt = [&](const QPoint &p, int button) {
        QStringList c;
        moveTo(c, p + QPoint(6, 4));
        moveTo(c, p);
        c << QStringLiteral("click") << QString::number(button);
        run(c);
    };
    // Only buttons that open nothing the user must answer: modes and Undo.
    const int modeSlots[] = {0, 1, 2, 3, 10};
    const char *keys[] = {"Delete", "ctrl+z", "ctrl+c", "ctrl+v", "Escape", "Return", "a"};
    int drags = 0;
    for (int op = 0; op < kOperations; ++op) {
        ASSERT_EQ(app.process().state(), QProcess::Running) << "ended at operation " << op;
        if (op == kWarmUp)
            before = residentKb(pid);
        if (op % 50 == 0)
            std::printf("operation %d: resident memory %lld kB\n", op, residentKb(pid));
        const QRect t = toolbarRect();
        const int kind = int(random.bounded(100));
        if (kind < 15) {
            clickAt(e2e::mainBarButton(t, modeSlots[random.bounded(5)]), 1);
        } else if (kind < 35) {
            // Somewhere in the docks below the main bar: the tool and arrange buttons, short of
            // the Image tool at the bottom, whose file dialog would wait for an answer.
            clickAt(t.topLeft() + QPoint(4 + int(random.bounded(146)), 52 + int(random.bounded(170))), 1);
        } else if (kind < 80) {
            const QPoint from(300 + int(random.bounded(1300)), 320 + int(random.bounded(650)));
            const QPoint to = from + QPoint(int(random.bounded(400)) - 200, int(random.bounded(300)) - 150);
            QStringList c;
            moveTo(c, from);
            c << QStringLiteral("mousedown") << QStringLiteral("1");
            for (int i = 1; i <= 4; ++i)
                moveTo(c, from + (to - from) * i / 4);
            // Now and then long enough for the toolbar to step aside.
            if (random.bounded(3) == 0)
                c << QStringLiteral("sleep") << QStringLiteral("0.32");
            c << QStringLiteral("mouseup") << QStringLiteral("1");
            run(c);
            ++drags;
        } else if (kind < 90) {
            // A right click opens the shapes menu, which is mostly closed again.
            const bool right = random.bounded(6) == 0;
            clickAt(QPoint(300 + int(random.bounded(1300)), 320 + int(random.bounded(650))), right ? 3 : 1);
            if (right && random.bounded(3) != 0)
                run({QStringLiteral("key"), QStringLiteral("Escape")});
        } else {
            run({QStringLiteral("key"), QString::fromLatin1(keys[random.bounded(7)])});
        }
        QThread::msleep(30);
    }
    EXPECT_GT(drags, kOperations / 3);

    // Back to Mouse: the overlay goes, the toolbar is on screen where it started.
    x.xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    x.click(e2e::mainBarButton(toolbarRect(), 0));
    EXPECT_TRUE(e2e::waitFor([&] { return x.findWindows(kOverlay).isEmpty(); }, 5000));
    EXPECT_TRUE(e2e::waitFor([&] { return toolbarRect().top() == 0; }, 3000))
        << "toolbar at " << toolbarRect().top();
    ASSERT_EQ(app.process().state(), QProcess::Running);
    const qint64 after = residentKb(pid);
    ASSERT_GT(before, 0);
    std::printf(
        "resident memory: %lld kB after %d operations, %lld kB after %d (growth %lld kB, bound %lld kB)\n",
        before, kWarmUp, after, kOperations, after - before, kGrowthBoundKb);
    EXPECT_LT(after - before, kGrowthBoundKb);
    EXPECT_LT(after, kTotalBoundKb);
    EXPECT_FALSE(app.log().contains(QStringLiteral("unexpected error"))) << app.log().toStdString();
}
