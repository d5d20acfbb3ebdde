// The property panel as a user meets it: a box drawn in Shapes, selected in Designer, gets a
// red fill from the fill colour picker and a thick outline from the width track bar; Shadow
// gives it a shadow; Lock keeps it in place when it is dragged.
#include "e2esession.h"
#include "imagecompare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using e2e::kOverlay;

// A light desktop, so that black outlines and shadows show.
QImage desktopPicture() {
    return e2e::plainDesktop(QColor(225, 230, 235));
}

bool isRed(const QColor &c) {
    return c.red() > 235 && c.green() < 20 && c.blue() < 20;
}

class Properties : public ::testing::Test, protected e2e::Session {
  protected:
    void SetUp() override {
        ASSERT_TRUE(startServer(false)) << "no X server";
        ASSERT_TRUE(showDesktop(desktopPicture()));
        ASSERT_TRUE(startProgram()) << app.log().toStdString();
    }
    // Toolbar-relative points: the main bar's mode buttons and the left docks' buttons.
    void clickAt(const QPoint &relative) {
        x.click(toolbarRect().topLeft() + relative);
        QThread::msleep(400);
    }
    void drag(const QPoint &from, const QPoint &to) { Session::drag(from, to, {}, {6, 50, 0, 500}); }
};

} // namespace

TEST_F(Properties, RedFillThickOutlineShadowAndLock) {
    const QPoint shapes(2 + 1 + 2 * 22 + 11, 32), designer(2 + 1 + 3 * 22 + 11, 32);
    clickAt(shapes);
    ASSERT_TRUE(e2e::waitFor([&] { return !x.findWindows(kOverlay).isEmpty(); }, 5000));
    ASSERT_TRUE(toolbarAtTop());
    clickAt(QPoint(13, 63)); // Box
    drag(QPoint(800, 500), QPoint(1000, 650));
    ASSERT_TRUE(toolbarAtTop());
    clickAt(designer);
    x.click(QPoint(900, 575));
    QThread::msleep(600);

    // The fill picker is the honeycomb on the right: its pure red cell.
    QImage shot = x.screenshot();
    const QRect bar = toolbarRect();
    QPoint red(-1, -1);
    for (int y = bar.top() + 50; y < bar.bottom(); ++y) {
        for (int xx = bar.left(); xx < bar.right(); ++xx) {
            if (isRed(shot.pixelColor(xx, y)) && xx > red.x())
                red = QPoint(xx, y);
        }
    }
    ASSERT_GE(red.x(), 0) << "no red cell in the panel";
    x.click(red - QPoint(3, 0));
    QThread::msleep(400);
    // The width track bar: one page step to the right of its handle.
    clickAt(QPoint(255, 74));
    QThread::msleep(500);
    shot = x.screenshot();
    saveShot(shot, QStringLiteral("properties-red-box"));
    EXPECT_TRUE(isRed(shot.pixelColor(900, 575)));
    int dark = 0;
    for (int xx = 785; xx < 830; ++xx)
        dark += shot.pixelColor(xx, 540).lightness() < 60 ? 1 : 0;
    EXPECT_GE(dark, 6) << "the outline is not thick";

    // Shadow: the desktop right of and below the box darkens.
    const QColor before = shot.pixelColor(1006, 656);
    clickAt(QPoint(13, 85));
    QThread::msleep(500);
    shot = x.screenshot();
    saveShot(shot, QStringLiteral("properties-shadow"));
    EXPECT_LT(shot.pixelColor(1006, 656).lightness(), before.lightness() - 20);

    // Lock: a drag no longer moves the box.
    clickAt(QPoint(13, 63));
    drag(QPoint(900, 575), QPoint(1200, 800));
    ASSERT_TRUE(toolbarAtTop());
    shot = x.screenshot();
    saveShot(shot, QStringLiteral("properties-locked"));
    EXPECT_TRUE(isRed(shot.pixelColor(900, 575)));
    EXPECT_FALSE(isRed(shot.pixelColor(1150, 780)));
}

// An installation without a layout file: the start stops with the file error in a message
// box (not a silent exit), and the program ends with a failure code once it is closed.
TEST(PropertiesStart, AMissingLayoutFileIsShownAndStopsTheStart) {
    e2e::XServer x;
    ASSERT_TRUE(x.start(QSize(1280, 800), false)) << "no X server";
    QTemporaryDir install;
    ASSERT_TRUE(install.isValid());
    const QString program = install.filePath(QStringLiteral("slatewise"));
    ASSERT_TRUE(QFile::copy(e2e::programPath(), program));
    QFile(program).setPermissions(QFile(program).permissions() | QFileDevice::ExeOwner);
    // Every layout but the box's.
    const QDir shipped(QFileInfo(e2e::programPath()).dir().filePath(QStringLiteral("Layouts")));
    ASSERT_TRUE(QDir(install.path()).mkdir(QStringLiteral("Layouts")));
    for (const QString &name : shipped.entryList(QDir::Files)) {
        if (!name.startsWith(QStringLiteral("Box.swlay")))
            QFile::copy(shipped.filePath(name), install.filePath(QStringLiteral("Layouts/") + name));
    }
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), install.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), install.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), install.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), x.display());
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    run.setProcessEnvironment(env);
    run.start(program, {});
    ASSERT_TRUE(run.waitForStarted(5000));
    QString box;
    ASSERT_TRUE(e2e::waitFor(
        [&] {
            const QStringList found = x.findWindows(QStringLiteral("Slatewise"));
            box = found.isEmpty() ? QString() : found.first();
            return !box.isEmpty();
        },
        15000));
    EXPECT_EQ(run.state(), QProcess::Running);
    const QImage shot = x.screenshot();
    QDir().mkpath(testOutputDir());
    shot.save(QDir(testOutputDir()).filePath(QStringLiteral("properties-missing-layout.png")));
    x.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), box});
    x.xdotool({QStringLiteral("key"), QStringLiteral("--window"), box, QStringLiteral("Return")});
    if (!run.waitForFinished(5000)) {
        // The box may not have taken the key: its button is under the pointer's reach.
        const QRect r = x.windowGeometry(box);
        x.click(r.center() + QPoint(r.width() / 2 - 50, r.height() / 2 - 25));
        ASSERT_TRUE(run.waitForFinished(5000));
    }
    EXPECT_EQ(run.exitCode(), 1);
}

namespace {

class Typing : public ::testing::TestWithParam<bool>, protected e2e::Session {};

// Dark pixels inside a rectangle of the screen.
int darkIn(const QImage &shot, const QRect &r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int xx = r.left(); xx <= r.right(); ++xx)
            n += shot.pixelColor(xx, y).lightness() < 80 ? 1 : 0;
    return n;
}

// The left edge of the white text box on the row `y`, searching from `from` to the right.
int whiteEdge(const QImage &shot, int y, int from) {
    for (int xx = from; xx < from + 400; ++xx) {
        const QColor c = shot.pixelColor(xx, y);
        if (c.red() > 250 && c.green() > 250 && c.blue() > 250)
            return xx;
    }
    return -1;
}

} // namespace

// The panel's text field takes typing although the toolbar never takes the focus otherwise;
// Enter gives the keyboard back to the drawing, whose arrow keys move the shape again.
TEST_P(Typing, TheTextFieldTakesTypingAndGivesTheKeyboardBack) {
    ASSERT_TRUE(startServer(GetParam())) << "no X server";
    ASSERT_TRUE(showDesktop(desktopPicture()));
    ASSERT_TRUE(startProgram()) << app.log().toStdString();
    auto at = [&](const QPoint &relative) { return toolbarRect().topLeft() + relative; };
    ASSERT_TRUE(enterMode(2)); // Shapes
    QThread::msleep(300);
    x.click(at(QPoint(39, 85))); // Text box
    QThread::msleep(300);
    x.moveMouse(QPoint(700, 500));
    x.press();
    for (int i = 1; i <= 6; ++i) {
        x.moveMouse(QPoint(700 + i * 50, 500 + i * 8));
        QThread::msleep(40);
    }
    QThread::msleep(300);
    x.release();
    QThread::msleep(600);
    x.xdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("ab")});
    QThread::msleep(300);
    x.click(at(QPoint(2 + 1 + 3 * 22 + 11, 32))); // Designer
    QThread::msleep(500);
    x.click(QPoint(760, 520));
    QThread::msleep(800);
    const QRect textArea(700, 500, 300, 48);
    QImage shot = x.screenshot();
    const int inkBefore = darkIn(shot, textArea);
    const int edgeBefore = whiteEdge(shot, 530, 650);
    ASSERT_GT(edgeBefore, 0) << "no text box";

    x.click(at(QPoint(560, 147))); // the panel's Text field
    QThread::msleep(300);
    x.xdotool({QStringLiteral("key"), QStringLiteral("End")});
    x.xdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("WWW")});
    x.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    QThread::msleep(500);
    shot = x.screenshot();
    saveShot(shot, QStringLiteral("properties-typed"));
    EXPECT_GT(darkIn(shot, textArea), inkBefore + 100) << "the typed letters did not reach the text";
    EXPECT_EQ(whiteEdge(shot, 530, 650), edgeBefore) << "typing moved the shape";

    for (int i = 0; i < 12; ++i) {
        x.xdotool({QStringLiteral("key"), QStringLiteral("Right")});
        QThread::msleep(30);
    }
    QThread::msleep(400);
    shot = x.screenshot();
    EXPECT_GE(whiteEdge(shot, 530, 650), edgeBefore + 10) << "the arrow keys no longer move the shape";
}

INSTANTIATE_TEST_SUITE_P(BareAndOpenbox, Typing, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &i) {
                             return i.param ? std::string("openbox") : std::string("bare");
                         });
