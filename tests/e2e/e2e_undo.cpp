// Undo as a teacher meets it, on a bare X server and under openbox: ink written in
// Presentation is undone alone and the line drawn before it stays; nudges with the arrow
// keys are undone without losing the drag before them; memory stays flat across many
// switches into Presentation with ink on the page.
#include "e2esession.h"
#include "imagecompare.h"

#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// A plain light desktop, so that a thin dark line or ink shows plainly.
QImage desktopPicture() {
    return e2e::plainDesktop(QColor(220, 230, 240));
}

// Dark pixels within two pixels of `p` vertically: a 1-pixel line passes there.
bool darkNear(const QImage &shot, const QPoint &p) {
    for (int dy = -2; dy <= 2; ++dy)
        if (shot.pixelColor(p + QPoint(0, dy)).lightness() < 90)
            return true;
    return false;
}

// The leftmost column between x0 and x1 where anything (line or grip) differs from the
// desktop within eight rows of y; -1 when none.
int leftmostMark(const QImage &shot, int y, int x0, int x1) {
    const QColor desk = desktopPicture().pixelColor(0, 0);
    for (int x = x0; x < x1; ++x)
        for (int dy = -8; dy <= 8; ++dy) {
            const QColor c = shot.pixelColor(x, y + dy);
            if (qAbs(c.red() - desk.red()) + qAbs(c.green() - desk.green()) + qAbs(c.blue() - desk.blue()) >
                60)
                return x;
        }
    return -1;
}

qint64 residentKb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

class Undo : public ::testing::TestWithParam<bool>, protected e2e::Session {
  protected:
    void SetUp() override {
        ASSERT_TRUE(startServer(GetParam())) << "no X server";
        ASSERT_TRUE(showDesktop(desktopPicture()));
        ASSERT_TRUE(startProgram()) << app.log().toStdString();
    }
    // Main bar buttons here are given time to take effect.
    void pressMainBar(int slot) { clickMainBar(slot, 400); }
    void enter(int slot) {
        pressMainBar(slot);
        ASSERT_TRUE(e2e::waitFor([&] { return overlayShown(); }, 5000));
        ASSERT_TRUE(toolbarAtTop());
    }
    void dragShape(const QPoint &from, const QPoint &to) {
        drag(from, to, {}, {6, 50, 0, 400});
        ASSERT_TRUE(toolbarAtTop());
    }
};

} // namespace

// Draw a line in Shapes, write two strokes in Presentation, go to Mouse, then Shapes, press
// Undo: the ink goes, the line stays; a second Undo takes the line.
TEST_P(Undo, InkIsUndoneAloneAndTheEarlierLineStays) {
    enter(2);
    dragShape(QPoint(300, 500), QPoint(700, 500));
    enter(1);
    stroke({{800, 300}, {820, 360}, {840, 320}, {860, 360}});
    QThread::msleep(1500); // a pause: the next stroke is a group of its own
    stroke({{900, 300}, {900, 380}});
    QThread::msleep(1500);
    pressMainBar(0);
    ASSERT_TRUE(e2e::waitFor([&] { return !overlayShown(); }, 5000));
    enter(2);
    QImage shot = x.screenshot();
    saveShot(shot, QStringLiteral("undo-ink-before"));
    ASSERT_TRUE(darkNear(shot, QPoint(500, 500)));
    ASSERT_TRUE(darkNear(shot, QPoint(900, 340)));

    pressMainBar(10);
    shot = x.screenshot();
    saveShot(shot, QStringLiteral("undo-ink-after"));
    EXPECT_TRUE(darkNear(shot, QPoint(500, 500))) << "the line drawn before the ink is kept";
    EXPECT_FALSE(darkNear(shot, QPoint(900, 340))) << "the ink is gone";
    EXPECT_FALSE(darkNear(shot, QPoint(820, 358)));

    pressMainBar(10);
    shot = x.screenshot();
    EXPECT_FALSE(darkNear(shot, QPoint(500, 500))) << "the next Undo takes the line";

    // Ctrl+Y brings the line back.
    x.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+y")});
    QThread::msleep(400);
    EXPECT_TRUE(darkNear(x.screenshot(), QPoint(500, 500)));
}

// Drag a shape, press Right ten times, Undo: the nudges go, the drag stays.
TEST_P(Undo, NudgesAreUndoneAndTheDragStays) {
    enter(2);
    dragShape(QPoint(300, 500), QPoint(700, 500));
    pressMainBar(3); // Designer
    dragShape(QPoint(500, 500), QPoint(500, 700));
    for (int i = 0; i < 10; ++i) {
        x.xdotool({QStringLiteral("key"), QStringLiteral("Right")});
        QThread::msleep(30);
    }
    QThread::msleep(300);
    QImage shot = x.screenshot();
    saveShot(shot, QStringLiteral("undo-nudge-before"));
    const int nudged = leftmostMark(shot, 700, 250, 400);
    ASSERT_GT(nudged, 280);
    ASSERT_FALSE(darkNear(shot, QPoint(500, 500))) << "the drag moved the line";

    pressMainBar(10);
    shot = x.screenshot();
    saveShot(shot, QStringLiteral("undo-nudge-after"));
    EXPECT_EQ(leftmostMark(shot, 700, 250, 400), nudged - 10) << "the ten nudges are undone at once";
    EXPECT_TRUE(darkNear(shot, QPoint(500, 700))) << "the line is where the drag left it";
    EXPECT_FALSE(darkNear(shot, QPoint(500, 500))) << "the drag is not undone";

    // A quick Ctrl+Down whose Ctrl comes up first still moves by ten.
    x.xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl"), QStringLiteral("keydown"),
               QStringLiteral("Down"), QStringLiteral("keyup"), QStringLiteral("ctrl"),
               QStringLiteral("keyup"), QStringLiteral("Down")});
    QThread::msleep(400);
    shot = x.screenshot();
    EXPECT_TRUE(darkNear(shot, QPoint(500, 710)));
}

// Fifty switches into Presentation and back with four ink pictures on the page: the
// resident memory stays where it was after the first few.
TEST_P(Undo, MemoryStaysFlatAcrossModeSwitches) {
    enter(1);
    for (int i = 0; i < 4; ++i) {
        stroke({{200 + 300 * i, 300}, {300 + 300 * i, 500}, {400 + 300 * i, 300}});
        QThread::msleep(1300);
    }
    enter(2);
    auto switchOnce = [&] {
        pressMainBar(1);
        pressMainBar(2);
    };
    for (int i = 0; i < 5; ++i)
        switchOnce();
    const qint64 pid = app.process().processId();
    const qint64 after5 = residentKb(pid);
    for (int i = 5; i < 50; ++i)
        switchOnce();
    const qint64 after50 = residentKb(pid);
    std::printf("resident memory after 5 switches: %lld kB, after 50: %lld kB\n", after5, after50);
    ASSERT_GT(after5, 0);
    // One more copy of the page per switch (as before) would add well over 200 MB here.
    EXPECT_LT(after50 - after5, 40 * 1024);
    const QImage shot = x.screenshot();
    saveShot(shot, QStringLiteral("undo-memory"));
    EXPECT_TRUE(darkNear(shot, QPoint(300, 500))) << "the ink is still there";
}

INSTANTIATE_TEST_SUITE_P(BareAndOpenbox, Undo, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "openbox" : "bare"; });
