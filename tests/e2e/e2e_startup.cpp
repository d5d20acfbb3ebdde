// Start-up as the user meets it: the toolbar's place and size, the splash going away, the
// file-type registration, dragging the header and closing.
#include "e2esupport.h"
#include "imagecompare.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kToolbar = QStringLiteral("Slatewise");
const QString kSplash = QStringLiteral("Slatewise - starting");

class Startup : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(x.start(QSize(1920, 1080), GetParam())) << "no X server";
        ASSERT_TRUE(app.start({}, x.display()));
        ASSERT_TRUE(app.waitForLine(QStringLiteral("toolbar shown"), 15000)) << app.log().toStdString();
        ASSERT_TRUE(e2e::waitFor([&] { return !x.findWindows(kToolbar).isEmpty(); }, 5000));
        toolbar = x.findWindows(kToolbar).first();
    }
    void saveShot(const QString &name) {
        QDir().mkpath(testOutputDir());
        x.screenshot().save(QDir(testOutputDir()).filePath(name));
    }

    e2e::XServer x;
    e2e::AppRun app;
    QString toolbar;
};

} // namespace

TEST_P(Startup, ToolbarSplashAndRegistration) {
    // The splash shows until its timer fires.
    const bool splashSeen = !x.findWindows(kSplash).isEmpty();
    EXPECT_TRUE(splashSeen || app.log().contains(QStringLiteral("splash hidden")));
    const QRect geometry = x.windowGeometry(toolbar);
    EXPECT_EQ(geometry, QRect(496, 0, 277, 45));

    // The splash shows first and is gone about two seconds after the toolbar was made.
    ASSERT_TRUE(app.waitForLine(QStringLiteral("splash hidden"), 6000));
    // The timer starts after the process does, so this lower bound cannot be flaky.
    EXPECT_GE(app.lineTimeMs(QStringLiteral("splash hidden")), 1950);
    EXPECT_TRUE(e2e::waitFor([&] { return x.findWindows(kSplash).isEmpty(); }, 3000));

    const QImage shot = x.screenshot();
    ASSERT_FALSE(shot.isNull());
    saveShot(GetParam() ? QStringLiteral("toolbar-openbox.png") : QStringLiteral("toolbar.png"));
    // The green header, the grey outer edge (visible over a white page), the white frame
    // line inside it and the light bar under it.
    const QColor header = shot.pixelColor(496 + 60, 8);
    EXPECT_GT(header.green(), 150);
    EXPECT_LT(header.blue(), 120);
    EXPECT_EQ(shot.pixelColor(496, 20), QColor(0x8a, 0x8a, 0x8a));
    EXPECT_EQ(shot.pixelColor(497, 20), QColor(Qt::white));
    EXPECT_GT(shot.pixelColor(496 + 150, 30).lightness(), 200);
    // Nothing of the toolbar right of it.
    EXPECT_EQ(shot.pixelColor(496 + 280, 10), QColor(Qt::black));

    const QString data = app.dataHome();
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("/mime/packages/slatewise.xml")));
    QFile desktop(data + QStringLiteral("/applications/slatewise.desktop"));
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    EXPECT_TRUE(desktop.readAll().contains(e2e::programPath().toUtf8()));
    // The desktop's MIME database learns the extensions once its tool has run.
    EXPECT_TRUE(e2e::waitFor(
        [&] {
            QFile globs(data + QStringLiteral("/mime/globs2"));
            return globs.open(QIODevice::ReadOnly) && globs.readAll().contains("*.xslate");
        },
        10000));
}

TEST_P(Startup, HeaderDragStopsAtTheRightEdgeAndCloseQuits) {
    const QPoint grab(496 + 80, 8);
    x.moveMouse(grab);
    x.press();
    x.moveMouse(grab + QPoint(300, 200));
    x.moveMouse(grab + QPoint(2500, 300));
    x.release();
    EXPECT_TRUE(
        e2e::waitFor([&] { return x.windowGeometry(toolbar).topLeft() == QPoint(1920 - 277, 300); }, 3000))
        << "at " << x.windowGeometry(toolbar).x() << "," << x.windowGeometry(toolbar).y();

    // The close button at the header's right end.
    const QRect g = x.windowGeometry(toolbar);
    x.click(QPoint(g.x() + g.width() - 2 - 1 - 9, g.y() + 2 + 8));
    ASSERT_TRUE(app.waitForExit(5000)) << app.log().toStdString();
    EXPECT_EQ(app.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process().exitCode(), 0);
}

TEST_P(Startup, AboutWindowShowsAndCloses) {
    x.click(QPoint(496 + 277 - 2 - 1 - 17 - 9, 2 + 8));
    ASSERT_TRUE(
        e2e::waitFor([&] { return !x.findWindows(QStringLiteral("About Slatewise")).isEmpty(); }, 5000));
    const QString about = x.findWindows(QStringLiteral("About Slatewise")).first();
    const QRect g = x.windowGeometry(about);
    EXPECT_EQ(g.size(), QSize(599, 510));
    EXPECT_NEAR(g.center().x(), 960, 2);
    saveShot(GetParam() ? QStringLiteral("about-openbox.png") : QStringLiteral("about.png"));
    // Dragged by its picture.
    x.moveMouse(g.topLeft() + QPoint(300, 100));
    x.press();
    x.moveMouse(g.topLeft() + QPoint(200, 60));
    x.release();
    EXPECT_TRUE(e2e::waitFor(
        [&] { return x.windowGeometry(about).topLeft() == g.topLeft() - QPoint(100, 40); }, 3000));
    x.xdotool({QStringLiteral("key"), QStringLiteral("--window"), about, QStringLiteral("Return")});
    EXPECT_TRUE(
        e2e::waitFor([&] { return x.findWindows(QStringLiteral("About Slatewise")).isEmpty(); }, 5000));
    EXPECT_EQ(app.process().state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(BareAndOpenbox, Startup, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "openbox" : "bare"; });
