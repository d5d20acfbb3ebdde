// Windows the user must reach next, on a bare X server and under openbox: the capture's
// selection window over the overlay, a dialog opened from the toolbar above it, hover hints
// on the toolbar, and a toolbar parked for a drag whose release never arrived.
#include "e2esession.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>

namespace {

// The toolbar's header is a green gradient.
bool looksLikeHeader(const QColor &c) {
    return c.green() > 120 && c.green() - c.blue() > 60;
}

class Stacking : public ::testing::TestWithParam<bool>, protected e2e::Session {
  protected:
    void SetUp() override {
        ASSERT_TRUE(startServer(GetParam())) << "no X server";
        ASSERT_TRUE(startProgram()) << app.log().toStdString();
    }
    void enter(int slot) {
        ASSERT_TRUE(enterMode(slot));
        QThread::msleep(300);
    }
};

} // namespace

TEST_P(Stacking, CaptureFromPresentationWritesTheRectangleAndTheToolbarReturns) {
    enter(1);
    const QString written = captureRectangle();
    ASSERT_FALSE(written.isEmpty()) << "no capture written (the selection window was not on top)";
    EXPECT_EQ(QImage(written).size(), QSize(200, 150));
    EXPECT_TRUE(e2e::waitFor([&] { return toolbarRect().top() == 0; }, 3000));
    EXPECT_TRUE(overlayShown());
    QFile::remove(written);
}

TEST_P(Stacking, DialogFromTheToolbarIsAboveTheToolbarAndTheOverlay) {
    enter(2);
    // The Image tool, last button of the shapes bar, opens the open-picture dialog.
    const QRect t = toolbarRect();
    x.click(t.topLeft() + QPoint(16, 237));
    QStringList dialogs;
    ASSERT_TRUE(e2e::waitFor(
        [&] {
            dialogs = x.findWindows(QStringLiteral("Insert image.*"));
            return !dialogs.isEmpty();
        },
        5000))
        << app.log().toStdString();
    QThread::msleep(700);
    // Wherever it opened, put it over the toolbar: the dialog must show, not the toolbar.
    x.xdotool({QStringLiteral("windowmove"), dialogs.first(), QStringLiteral("300"), QStringLiteral("0")});
    QThread::msleep(700);
    const QImage shot = x.screenshot();
    saveShot(shot, QStringLiteral("stacking-dialog"));
    const QRect d = x.windowGeometry(dialogs.first());
    ASSERT_TRUE(d.contains(QPoint(t.x() + 60, 30)))
        << "the dialog does not cover the toolbar: " << d.x() << "," << d.y();
    // A window manager puts the dialog's title bar over the header; without one the
    // dialog itself covers it.
    EXPECT_FALSE(looksLikeHeader(shot.pixelColor(t.x() + 60, 8)));
    EXPECT_FALSE(looksLikeHeader(shot.pixelColor(t.x() + 60, 14)));
    // The overlay does not cover it either: its middle shows the dialog's light face.
    EXPECT_GT(shot.pixelColor(d.center()).lightness(), 180);

    x.xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(
        e2e::waitFor([&] { return x.findWindows(QStringLiteral("Insert image.*")).isEmpty(); }, 3000));
    QThread::msleep(500);
    // Closed: the toolbar is on top again.
    EXPECT_TRUE(looksLikeHeader(x.screenshot().pixelColor(t.x() + 60, 8)));
}

TEST_P(Stacking, HintShowsOnHoverOverTheToolbar) {
    const QPoint save = e2e::mainBarButton(toolbarRect(), 7);
    x.moveMouse(save + QPoint(100, 100));
    QThread::msleep(100);
    x.moveMouse(save);
    QThread::msleep(100);
    x.xdotool({QStringLiteral("mousemove"), QString::number(save.x() + 1), QString::number(save.y())});
    QImage shot;
    // The hint: a pale yellow label just below the pointer.
    auto hintPixels = [&] {
        shot = x.screenshot();
        int pale = 0;
        for (int yy = save.y() + 4; yy < save.y() + 70; ++yy) {
            for (int xx = save.x() - 60; xx < save.x() + 200; ++xx) {
                const QColor c = shot.pixelColor(xx, yy);
                pale += c.red() > 240 && c.green() > 240 && c.blue() > 190 && c.blue() < 235 ? 1 : 0;
            }
        }
        return pale;
    };
    EXPECT_TRUE(e2e::waitFor([&] { return hintPixels() > 300; }, 4000, 200)) << "no hint on hover";
    saveShot(shot, QStringLiteral("stacking-hint"));
}

TEST_P(Stacking, ToolbarParkedForALostReleaseComesBack) {
    enter(1);
    const qint64 pid = app.process().processId();
    ASSERT_GT(pid, 0);
    // The program is busy (stopped) while the user clicks Mouse and presses on the page:
    // both arrive at once, and the release comes long after.
    ::kill(pid_t(pid), SIGSTOP);
    clickMainBar(0);
    QThread::msleep(200);
    x.moveMouse(QPoint(800, 500));
    QThread::msleep(100);
    x.press();
    QThread::msleep(100);
    ::kill(pid_t(pid), SIGCONT);
    QThread::msleep(1000);
    x.release();
    EXPECT_TRUE(e2e::waitFor([&] { return toolbarRect().top() == 0; }, 3000))
        << "toolbar left at " << toolbarRect().top();
}

INSTANTIATE_TEST_SUITE_P(BareAndOpenbox, Stacking, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "openbox" : "bare"; });
