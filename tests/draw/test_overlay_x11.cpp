// The overlay on a real X server: a line and a box drawn with the real mouse (xdotool), checked
// on a screenshot of the whole screen.
#include "frmslatewisedraw.h"
#include "kxdrawpanel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs a tool while the overlay keeps handling its events.
bool run(const QString &program, const QStringList &args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted())
        return false;
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning && t.elapsed() < 10000)
        QTest::qWait(5);
    return p.state() == QProcess::NotRunning && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void xdotool(const QStringList &args) {
    ASSERT_TRUE(run(QStringLiteral("xdotool"), args)) << args.join(QLatin1Char(' ')).toStdString();
}

// A left-button drag in small steps, as a hand would make it.
void mouseDrag(QPoint from, QPoint to) {
    auto moveTo = [](QPoint p) {
        xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    };
    moveTo(from);
    QTest::qWait(30);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int i = 1; i <= 10; ++i) {
        moveTo(from + (to - from) * i / 10);
        QTest::qWait(15);
    }
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    QTest::qWait(50);
}

TEST(OverlayX11, LineAndBoxDrawnWithTheMouseShowOnTheScreen) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty());
    const QString import = QStringLiteral("/usr/bin/import");
    ASSERT_TRUE(QFileInfo::exists(import));

    TfrmSlatewiseDraw form;
    TkxDrawPanel *panel = form.pnlDraw;
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    QImage desktop(screen, QImage::Format_RGB32);
    desktop.fill(QColor(200, 200, 200));
    panel->SetBackgroundBitmap(desktop);
    // As the toolbar sets it, so the checked pixels are exact.
    panel->SetDrawAntiAlias(false);
    panel->SetSelPenWidth(5);
    panel->SetSelBrushStyle(bsClear);
    form.show();
    form.raise();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.geometry(), QRect(0, 0, screen.width() + 1, screen.height() + 1));

    int created = 0;
    panel->OnVectNew = [&](TkxDrawPanel *, int) { ++created; };
    panel->SetSelPenColor(swRgb(255, 0, 0));
    panel->NewLine();
    mouseDrag(QPoint(100, 100), QPoint(400, 100));
    // The new line is selected: start the box tool first, so the colour goes to the box alone.
    panel->NewBox();
    panel->SetSelPenColor(swRgb(0, 0, 255));
    mouseDrag(QPoint(500, 300), QPoint(800, 600));
    for (int i = 0; i < 100 && created < 2; ++i)
        QTest::qWait(20);
    ASSERT_EQ(created, 2);
    VectorLayer *l = panel->layer();
    ASSERT_EQ(l->objectCount(), 2);
    const VectObject &line = l->object(l->handleAt(0));
    EXPECT_EQ(QRect(line.left, line.top, line.width, line.height), QRect(100, 100, 300, 0));
    const VectObject &box = l->object(l->handleAt(1));
    EXPECT_EQ(QRect(box.left, box.top, box.width, box.height), QRect(500, 300, 300, 300));
    QTest::qWait(200);

    QTemporaryDir dir;
    const QString shotFile = dir.filePath(QStringLiteral("screen.png"));
    ASSERT_TRUE(run(import, {QStringLiteral("-window"), QStringLiteral("root"), shotFile}));
    QImage shot(shotFile);
    ASSERT_FALSE(shot.isNull());
    const auto at = [&](int x, int y) { return QColor(shot.pixel(x, y)); };
    EXPECT_EQ(at(250, 100), QColor(255, 0, 0)) << "on the line";
    EXPECT_EQ(at(250, 110), QColor(200, 200, 200)) << "beside the line: the frozen desktop";
    // Away from the selected box's grips.
    EXPECT_EQ(at(500, 380), QColor(0, 0, 255)) << "box's left edge";
    EXPECT_EQ(at(580, 300), QColor(0, 0, 255)) << "box's top edge";
    EXPECT_EQ(at(800, 600), QColor(0xC0, 0xC0, 0xC0)) << "a grip at the box's corner";
    EXPECT_EQ(at(650, 450), QColor(200, 200, 200)) << "clear inside";
    EXPECT_EQ(at(1000, 800), QColor(200, 200, 200));
    if (HasFailure() && QDir().mkpath(QStringLiteral(SW_TEST_OUTPUT_DIR)))
        shot.save(QStringLiteral(SW_TEST_OUTPUT_DIR "/overlay_x11_actual.png"));
}

} // namespace
