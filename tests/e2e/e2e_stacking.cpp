// Windows the user must reach next, on a bare X server and under openbox: the capture's
// selection window over the overlay, a dialog opened from the toolbar above it, hover hints
// on the toolbar, and a toolbar parked for a drag whose release never arrived.
#include "e2esupport.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>

namespace {

const QString kToolbar = QStringLiteral("Slatewise");
const QString kOverlay = QStringLiteral("frmSlatewiseDraw");

// Centre of the main bar's button at `slot` (0 Mouse, 1 Presentation, 2 Shapes, 7 Chalkon tools,
// 9 Capture), given the separators between the groups.
QPoint mainBarButton(const QRect &toolbar, int slot) {
    int x = slot * 22;
    if (slot >= 4)
        x += 7;
    if (slot >= 7)
        x += 7;
    if (slot >= 10)
        x += 7;
    return toolbar.topLeft() + QPoint(2 + 1 + x + 11, 21 + 11);
}

// The toolbar's header is a green gradient.
bool looksLikeHeader(const QColor &c) {
    return c.green() > 120 && c.green() - c.blue() > 60;
}

class Stacking : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(x.start(QSize(1920, 1080), GetParam())) << "no X server";
        ASSERT_TRUE(app.start({}, x.display()));
        ASSERT_TRUE(app.waitForLine(QStringLiteral("toolbar shown"), 15000)) << app.log().toStdString();
        ASSERT_TRUE(e2e::waitFor([&] { return !x.findWindows(kToolbar).isEmpty(); }, 5000));
        toolbar = x.findWindows(kToolbar).first();
        ASSERT_TRUE(app.waitForLine(QStringLiteral("splash hidden"), 6000));
        QThread::msleep(300);
    }
    QRect toolbarRect() const { return x.windowGeometry(toolbar); }
    bool overlayShown() const { return !x.findWindows(kOverlay).isEmpty(); }
    void clickMainBar(int slot) { x.click(mainBarButton(toolbarRect(), slot)); }
    void enterMode(int slot) {
        clickMainBar(slot);
        ASSERT_TRUE(e2e::waitFor([&] { return overlayShown(); }, 5000));
        ASSERT_TRUE(e2e::waitFor([&] { return toolbarRect().top() == 0; }, 3000));
        QThread::msleep(300);
    }
    void saveShot(const QImage &shot, const QString &name) {
        QDir().mkpath(testOutputDir());
        shot.save(
            QDir(testOutputDir())
                .filePath(name + (GetParam() ? QStringLiteral("-openbox.png") : QStringLiteral(".png"))));
    }
    static QString testOutputDir() { return QDir::currentPath() + QStringLiteral("/e2e-output"); }

    e2e::XServer x;
    e2e::AppRun app;
    QString toolbar;
};

} // namespace

TEST_P(Stacking, CaptureFromPresentationWritesTheRectangleAndTheToolbarReturns) {
    enterMode(1);
    const QDir captures(QFileInfo(e2e::programPath()).absolutePath() + QStringLiteral("/Images/Captures"));
    const QStringList before = captures.entryList({QStringLiteral("*.png")}, QDir::Files);
    clickMainBar(9);
    QThread::msleep(1200);
    x.moveMouse(QPoint(100, 100));
    x.press();
    x.moveMouse(QPoint(200, 180));
    x.moveMouse(QPoint(300, 250));
    x.release();
    QString written;
    ASSERT_TRUE(e2e::waitFor(
        [&] {
            for (const QString &f : captures.entryList({QStringLiteral("*.png")}, QDir::Files)) {
                if (!before.contains(f))
                    written = captures.filePath(f);
            }
            return !written.isEmpty();
        },
        8000))
        << "no capture written (the selection window was not on top)";
    QThread::msleep(300);
    EXPECT_EQ(QImage(written).size(), QSize(200, 150));
    EXPECT_TRUE(e2e::waitFor([&] { return toolbarRect().top() == 0; }, 3000));
    EXPECT_TRUE(overlayShown());
    QFile::remove(written);
}

TEST_P(Stacking, DialogFromTheToolbarIsAboveTheToolbarAndTheOverlay) {
    enterMode(2);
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
    const QPoint save = mainBarButton(toolbarRect(), 7);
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
    enterMode(1);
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
