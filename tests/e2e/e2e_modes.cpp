// The working modes as a user meets them, on a bare X server and under openbox: drawing a
// line over the frozen desktop while the toolbar steps aside, writing in Presentation and
// moving the ink, deleting a shape on the trash with the keyboard focus left on the page,
// and capturing a rectangle into the captures folder.
#include "e2esupport.h"
#include "imagecompare.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

const QString kToolbar = QStringLiteral("Slatewise");
const QString kOverlay = QStringLiteral("frmSlatewiseDraw");
const QString kTrash = QStringLiteral("Slatewise trash");

// Centre of the main bar's button at `slot` (0 Mouse, 1 Presentation, 2 Shapes, 3 Designer;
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

// A desktop that is easy to recognise: a gradient with coloured blocks.
QImage desktopPicture() {
    QImage img(1920, 1080, QImage::Format_RGB32);
    QPainter p(&img);
    for (int y = 0; y < 1080; ++y)
        p.fillRect(0, y, 1920, 1, QColor(60 + y * 120 / 1080, 120 + y * 100 / 1080, 200));
    p.fillRect(QRect(1200, 600, 300, 200), QColor(255, 128, 0));
    p.fillRect(QRect(120, 120, 100, 80), QColor(0, 160, 60));
    p.fillRect(QRect(200, 180, 60, 50), QColor(200, 0, 120));
    return img;
}

bool sameColor(const QColor &a, const QColor &b, int tolerance = 2) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

class Modes : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(x.start(QSize(1920, 1080), GetParam())) << "no X server";
        desktop = desktopPicture();
        const QString file = folder.filePath(QStringLiteral("desktop.png"));
        ASSERT_TRUE(desktop.save(file));
        QProcess display;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), x.display());
        display.setProcessEnvironment(env);
        display.start(QStringLiteral("/usr/bin/display"),
                      {QStringLiteral("-window"), QStringLiteral("root"), file});
        ASSERT_TRUE(display.waitForFinished(15000));
        ASSERT_TRUE(app.start({}, x.display()));
        ASSERT_TRUE(app.waitForLine(QStringLiteral("toolbar shown"), 15000)) << app.log().toStdString();
        ASSERT_TRUE(e2e::waitFor([&] { return !x.findWindows(kToolbar).isEmpty(); }, 5000));
        toolbar = x.findWindows(kToolbar).first();
        // The splash is gone before the desktop is looked at.
        ASSERT_TRUE(app.waitForLine(QStringLiteral("splash hidden"), 6000));
        QThread::msleep(300);
    }
    QRect toolbarRect() const { return x.windowGeometry(toolbar); }
    bool overlayShown() const { return !x.findWindows(kOverlay).isEmpty(); }
    void clickMainBar(int slot) { x.click(mainBarButton(toolbarRect(), slot)); }
    void saveShot(const QImage &shot, const QString &name) {
        QDir().mkpath(testOutputDir());
        shot.save(
            QDir(testOutputDir())
                .filePath(name + (GetParam() ? QStringLiteral("-openbox.png") : QStringLiteral(".png"))));
    }
    // A held drag in steps, lasting well over the quarter second after which the toolbar
    // steps aside; `during` runs while the button is still down at the end point.
    void drag(const QPoint &from, const QPoint &to, const std::function<void()> &during = {}) {
        x.moveMouse(from);
        QThread::msleep(50);
        x.press();
        const int steps = 6;
        for (int i = 1; i <= steps; ++i) {
            x.moveMouse(from + (to - from) * i / steps);
            QThread::msleep(40);
        }
        QThread::msleep(300);
        if (during)
            during();
        x.release();
        QThread::msleep(300);
    }

    e2e::XServer x;
    e2e::AppRun app;
    QTemporaryDir folder;
    QImage desktop;
    QString toolbar;
};

} // namespace

TEST_P(Modes, ShapesLineOverTheFrozenDesktop) {
    EXPECT_FALSE(overlayShown());
    clickMainBar(2);
    ASSERT_TRUE(e2e::waitFor([&] { return overlayShown(); }, 5000));
    ASSERT_TRUE(e2e::waitFor([&] { return toolbarRect().top() == 0; }, 3000));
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
    ASSERT_TRUE(e2e::waitFor([&] { return toolbarRect().top() == 0; }, 3000));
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
    clickMainBar(1);
    ASSERT_TRUE(e2e::waitFor([&] { return overlayShown(); }, 5000));
    ASSERT_TRUE(e2e::waitFor([&] { return toolbarRect().top() == 0; }, 3000));
    // A short word: three strokes close together.
    const QList<QList<QPoint>> strokes = {{{800, 300}, {820, 360}, {840, 320}, {860, 360}, {880, 300}},
                                          {{900, 330}, {900, 360}},
                                          {{920, 360}, {920, 330}, {940, 330}, {950, 360}}};
    for (const auto &stroke : strokes) {
        x.moveMouse(stroke.first());
        x.press();
        for (const QPoint &p : stroke) {
            x.moveMouse(p);
            QThread::msleep(20);
        }
        x.release();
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
    ASSERT_TRUE(e2e::waitFor([&] { return toolbarRect().top() == 0; }, 3000));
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
    clickMainBar(2);
    ASSERT_TRUE(e2e::waitFor([&] { return overlayShown(); }, 5000));
    ASSERT_TRUE(e2e::waitFor([&] { return toolbarRect().top() == 0; }, 3000));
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
    x.click(mainBarButton(toolbarRect(), 3));
    QThread::msleep(300);
    x.xdotool({QStringLiteral("key"), QStringLiteral("Delete")});
    QThread::msleep(400);
    shot = x.screenshot();
    EXPECT_TRUE(sameColor(shot.pixelColor(500, 800), desktop.pixelColor(500, 800)));
    EXPECT_TRUE(sameColor(shot.pixelColor(600, 800), desktop.pixelColor(600, 800)));
}

TEST_P(Modes, CaptureARectangleIntoTheCapturesFolder) {
    // Without a ".configuration" beside it the program keeps its images there too.
    const QDir captures(QFileInfo(e2e::programPath()).absolutePath() + QStringLiteral("/Images/Captures"));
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
    ASSERT_TRUE(e2e::waitFor(
        [&] {
            for (const QString &f : captures.entryList({QStringLiteral("*.png")}, QDir::Files)) {
                if (!before.contains(f))
                    written = captures.filePath(f);
            }
            return !written.isEmpty();
        },
        8000))
        << app.log().toStdString();
    // Fully written once the selection's pause is over.
    QThread::msleep(300);
    const QImage captured(written);
    ASSERT_EQ(captured.size(), QSize(200, 150));
    const QImage expected = desktop.copy(100, 100, 200, 150);
    QString message;
    EXPECT_TRUE(compareImages(captured.convertToFormat(QImage::Format_RGB32), expected,
                              GetParam() ? QStringLiteral("capture-openbox") : QStringLiteral("capture"), 2,
                              0, &message))
        << message.toStdString();
    EXPECT_TRUE(e2e::waitFor([&] { return toolbarRect().top() == 0; }, 3000));
    QFile::remove(written);
}

INSTANTIATE_TEST_SUITE_P(BareAndOpenbox, Modes, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "openbox" : "bare"; });
