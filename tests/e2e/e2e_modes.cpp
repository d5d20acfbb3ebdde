// The working modes as a user meets them, on a bare X server and under openbox: drawing a
// line over the frozen desktop while the toolbar steps aside, writing in Presentation and
// moving the ink, deleting a shape on the trash with the keyboard focus left on the page,
// and capturing a rectangle into the captures folder.
#include "e2esession.h"
#include "imagecompare.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using e2e::kOverlay;
using e2e::kToolbar;
using e2e::kTrash;
using e2e::sameColor;

class Modes : public ::testing::TestWithParam<bool>, protected e2e::Session {
  protected:
    void SetUp() override {
        ASSERT_TRUE(startServer(GetParam())) << "no X server";
        ASSERT_TRUE(showDesktop(e2e::gradientDesktop()));
        ASSERT_TRUE(startProgram()) << app.log().toStdString();
    }
};

} // namespace

TEST_P(Modes, ShapesLineOverTheFrozenDesktop) {
    EXPECT_FALSE(overlayShown());
    ASSERT_TRUE(enterMode(2));
    // The line tool's layout: at least as wide as the main bar, taller for the shapes bar.
    EXPECT_GE(toolbarRect().width(), 277);
    EXPECT_GT(toolbarRect().height(), 45);

    bool awayDuringDrag = false;
    QImage shotDuringDrag;
    drag(QPoint(300, 500), QPoint(700, 700), [&] {
        // Below the screen, or (where a window manager would keep part of it on screen)
        // off the screen altogether.
        awayDuringDrag = x.findWindows(kToolbar).isEmpty() || toolbarRect().top() >= 1080;
        shotDuringDrag = x.screenshot();
    });
    EXPECT_TRUE(awayDuringDrag);
    ASSERT_TRUE(toolbarAtTop());
    EXPECT_TRUE(x.findWindows(kTrash).isEmpty());

    const QImage shot = x.screenshot();
    saveShot(shot, QStringLiteral("modes-shapes-line"));
    // The desktop as it was, the toolbar above the overlay, the line across it.
    for (const QPoint p : {QPoint(1300, 700), QPoint(150, 150), QPoint(1700, 300), QPoint(230, 200)})
        EXPECT_TRUE(sameColor(shot.pixelColor(p), desktop.pixelColor(p))) << p.x() << "," << p.y();
    EXPECT_GT(shot.pixelColor(496 + 60, 8).green(), 150);
    const QPoint mid(500, 600);
    int dark = 0;
    for (int dy = -2; dy <= 2; ++dy)
        dark += shot.pixelColor(mid + QPoint(0, dy)).lightness() < 60 ? 1 : 0;
    EXPECT_GE(dark, 1) << "no line at its middle";
    // While dragging, the toolbar's place showed the desktop.
    EXPECT_TRUE(sameColor(shotDuringDrag.pixelColor(496 + 60, 20), desktop.pixelColor(496 + 60, 20)));

    clickMainBar(0);
    EXPECT_TRUE(e2e::waitFor([&] { return !overlayShown(); }, 5000));
    EXPECT_EQ(toolbarRect().size(), QSize(277, 45));
}

TEST_P(Modes, PresentationInkBecomesMovablePictures) {
    ASSERT_TRUE(enterMode(1));
    // A short word: three strokes close together.
    const QList<QList<QPoint>> strokes = {{{800, 300}, {820, 360}, {840, 320}, {860, 360}, {880, 300}},
                                          {{900, 330}, {900, 360}},
                                          {{920, 360}, {920, 330}, {940, 330}, {950, 360}}};
    for (const auto &points : strokes) {
        stroke(points);
        QThread::msleep(100);
    }
    QThread::msleep(300);
    const QImage written = x.screenshot();
    saveShot(written, QStringLiteral("modes-presentation-ink"));
    EXPECT_LT(written.pixelColor(820, 360).lightness(), 80);

    // Move: the barPenEraser's second button, in the dock below the main bar.
    const QRect t = toolbarRect();
    x.click(t.topLeft() + QPoint(2 + 11, 50 + 2 + 22 + 11));
    QThread::msleep(400);
    drag(QPoint(820, 358), QPoint(820, 658));
    ASSERT_TRUE(toolbarAtTop());
    QThread::msleep(300);
    const QImage moved = x.screenshot();
    saveShot(moved, QStringLiteral("modes-presentation-moved"));
    // The whole word moved down by 300 pixels: the desktop shows where it was.
    EXPECT_TRUE(sameColor(moved.pixelColor(820, 360), desktop.pixelColor(820, 360), 40));
    int ink = 0;
    for (int dx = -3; dx <= 3; ++dx)
        ink += moved.pixelColor(820 + dx, 660).lightness() < 80 ? 1 : 0;
    EXPECT_GE(ink, 1);
}

TEST_P(Modes, ShapeDroppedOnTheTrashAndDeleteKeyAfterAToolbarClick) {
    ASSERT_TRUE(enterMode(2));
    drag(QPoint(300, 500), QPoint(700, 500));
    drag(QPoint(300, 800), QPoint(700, 800));
    clickMainBar(3); // Designer
    QThread::msleep(300);

    // Dragged onto the trash: the trash shows while dragging and takes the line.
    bool trashSeen = false;
    drag(QPoint(500, 500), QPoint(960, 1080 - 32), [&] { trashSeen = !x.findWindows(kTrash).isEmpty(); });
    EXPECT_TRUE(trashSeen);
    EXPECT_TRUE(e2e::waitFor([&] { return x.findWindows(kTrash).isEmpty(); }, 3000));
    QImage shot = x.screenshot();
    saveShot(shot, QStringLiteral("modes-trash"));
    EXPECT_TRUE(sameColor(shot.pixelColor(960, 1080 - 32), desktop.pixelColor(960, 1080 - 32)));

    // Select the other line, press a toolbar button, then the Delete key: the key still
    // reaches the page.
    x.click(QPoint(500, 800));
    QThread::msleep(300);
    clickMainBar(3);
    QThread::msleep(300);
    x.xdotool({QStringLiteral("key"), QStringLiteral("Delete")});
    QThread::msleep(400);
    shot = x.screenshot();
    EXPECT_TRUE(sameColor(shot.pixelColor(500, 800), desktop.pixelColor(500, 800)));
    EXPECT_TRUE(sameColor(shot.pixelColor(600, 800), desktop.pixelColor(600, 800)));
}

TEST_P(Modes, CaptureARectangleIntoTheCapturesFolder) {
    const QString written = captureRectangle();
    ASSERT_FALSE(written.isEmpty()) << app.log().toStdString();
    const QImage captured(written);
    ASSERT_EQ(captured.size(), QSize(200, 150));
    const QImage expected = desktop.copy(100, 100, 200, 150);
    QString message;
    EXPECT_TRUE(compareImages(captured.convertToFormat(QImage::Format_RGB32), expected,
                              GetParam() ? QStringLiteral("capture-openbox") : QStringLiteral("capture"), 2,
                              0, &message))
        << message.toStdString();
    EXPECT_TRUE(toolbarAtTop());
    QFile::remove(written);
}

INSTANTIATE_TEST_SUITE_P(BareAndOpenbox, Modes, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "openbox" : "bare"; });
