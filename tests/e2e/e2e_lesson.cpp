// Lessons as a user meets them, on a bare X server and under openbox: a line drawn over the
// desktop saved through the real dialog and found in the converted picture, opened again;
// closing with unsaved work asks; lessons named at start or handed over by a second start
// show their first page; a damaged lesson handed over leaves the open one on screen.
#include "e2esession.h"
#include "imagecompare.h"

#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using e2e::kOpenDialog;
using e2e::kToolbar;
using e2e::sameColor;

// A plain lesson of two coloured pages (colours as 0x00BBGGRR).
QByteArray lessonXml(quint32 first, quint32 second) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Root>\r\n"
                     "  <Header ID=\"SLATW\" VersionMajor=\"1\" VersionMinor=\"0\"/>\r\n"
                     "  <Pages PageCount=\"2\">\r\n";
    const quint32 colors[] = {first, second};
    for (int i = 0; i < 2; ++i)
        xml += QStringLiteral("    <Page%1>\r\n      <BackgroundStyle>0</BackgroundStyle>\r\n"
                              "      <BackgroundColor>$%2</BackgroundColor>\r\n      <IEVData/>\r\n"
                              "      <CustomImagesCount>0</CustomImagesCount>\r\n    </Page%1>\r\n")
                   .arg(i)
                   .arg(QString::number(colors[i], 16).rightJustified(8, QLatin1Char('0')).toUpper())
                   .toLatin1();
    xml += "  </Pages>\r\n</Root>\r\n";
    return xml;
}

// Counts dark pixels on a short vertical run through `p`.
int darkAround(const QImage &img, const QPoint &p) {
    int dark = 0;
    for (int dy = -3; dy <= 3; ++dy)
        dark += img.pixelColor(p + QPoint(0, dy)).lightness() < 60 ? 1 : 0;
    return dark;
}

class Lesson : public ::testing::TestWithParam<bool>, protected e2e::Session {
  protected:
    void SetUp() override { ASSERT_TRUE(startServer(GetParam())) << "no X server"; }

    void startApp(const QStringList &arguments = {}) {
        ASSERT_TRUE(startProgram(arguments, folder.path())) << app.log().toStdString();
    }
    // The program's message box: titled like the toolbar, but another window.
    QString messageBox() const {
        for (const QString &w : x.findWindows(kToolbar)) {
            if (w != toolbar)
                return w;
        }
        return QString();
    }
    QString windowNames() const {
        return x.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                          QStringLiteral("."), QStringLiteral("getwindowname"), QStringLiteral("%@")});
    }
    bool waitForMessageBox(int timeoutMs = 8000) {
        return e2e::waitFor([&] { return !messageBox().isEmpty(); }, timeoutMs, 100);
    }
    // Keys go to `window` whatever the window manager does with the focus.
    void keysTo(const QString &window, const QStringList &keys) {
        x.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        QThread::msleep(150);
        for (const QString &k : keys) {
            x.xdotool({QStringLiteral("key"), k});
            QThread::msleep(60);
        }
    }
    void drawLine(const QPoint &from, const QPoint &to) { drag(from, to, {}, {6, 50, 0, 400}); }
    bool screenShows(const QPoint &p, const QColor &c, int timeoutMs = 10000) {
        return e2e::waitFor([&] { return sameColor(x.screenshot().pixelColor(p), c); }, timeoutMs, 200);
    }
};

} // namespace

TEST_P(Lesson, SaveThroughTheDialogConvertAndOpenAgain) {
    ASSERT_TRUE(showDesktop(e2e::gradientDesktop()));
    startApp();
    ASSERT_TRUE(enterMode(2));
    drawLine(QPoint(300, 500), QPoint(700, 700));
    ASSERT_TRUE(toolbarAtTop());

    // Save: the name typed without extension gets the chosen type's.
    const QString saved = folder.filePath(QStringLiteral("lesson"));
    ASSERT_EQ(saveLesson(saved), saved + QStringLiteral(".slate"));
    ASSERT_TRUE(e2e::waitFor([&] { return x.findWindows(e2e::kBusy).isEmpty(); }, 5000));

    // The converted page: the desktop as it was, with the line across it.
    QProcess convert;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    convert.setProcessEnvironment(env);
    convert.start(e2e::programPath(), {QStringLiteral("--convert"), saved + QStringLiteral(".slate"),
                                       folder.filePath(QStringLiteral("page.png"))});
    ASSERT_TRUE(convert.waitForFinished(30000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    const QImage page(folder.filePath(QStringLiteral("page_Page_1.png")));
    ASSERT_EQ(page.size(), QSize(1920, 1080));
    saveShot(page, QStringLiteral("lesson-converted"));
    for (const QPoint p : {QPoint(1300, 700), QPoint(150, 150), QPoint(1700, 300)})
        EXPECT_TRUE(sameColor(page.pixelColor(p), desktop.pixelColor(p))) << p.x() << "," << p.y();
    EXPECT_GE(darkAround(page, QPoint(500, 600)), 1) << "no line in the saved page";

    // New: nothing to ask (just saved), the line goes.
    clickMainBar(4);
    QThread::msleep(800);
    EXPECT_TRUE(messageBox().isEmpty());
    EXPECT_EQ(darkAround(x.screenshot(), QPoint(500, 600)), 0);

    // Open: the saved page comes back, in Presentation with the interactive page on.
    clickMainBar(5);
    ASSERT_TRUE(answerFileDialog(kOpenDialog, saved + QStringLiteral(".slate")));
    // The busy window covers the screen in black until the page is shown.
    EXPECT_TRUE(screenShows(QPoint(1300, 700), desktop.pixelColor(1300, 700), 20000));
    ASSERT_TRUE(e2e::waitFor([&] { return x.findWindows(e2e::kBusy).isEmpty(); }, 10000));
    const QImage shot = x.screenshot();
    saveShot(shot, QStringLiteral("lesson-reopened"));
    EXPECT_GE(darkAround(shot, QPoint(500, 600)), 1) << "no line on the reopened page";
    EXPECT_TRUE(sameColor(shot.pixelColor(500, 560), desktop.pixelColor(500, 560)));
    EXPECT_TRUE(messageBox().isEmpty()) << windowNames().toStdString();
}

TEST_P(Lesson, CloseWithUnsavedWorkAsksCancelKeepsNoQuits) {
    startApp();
    clickMainBar(2);
    ASSERT_TRUE(e2e::waitFor([&] { return overlayShown(); }, 5000));
    drawLine(QPoint(300, 500), QPoint(700, 700));
    const QPoint close = toolbarRect().topLeft() + QPoint(toolbarRect().width() - 12, 9);

    x.click(close);
    ASSERT_TRUE(waitForMessageBox()) << "closing with a line drawn must ask";
    saveShot(x.screenshot(), QStringLiteral("lesson-close-question"));
    keysTo(messageBox(), {QStringLiteral("Escape")});
    EXPECT_TRUE(e2e::waitFor([&] { return messageBox().isEmpty(); }, 5000));
    QThread::msleep(500);
    EXPECT_EQ(app.process().state(), QProcess::Running);

    x.click(close);
    ASSERT_TRUE(waitForMessageBox());
    keysTo(messageBox(), {QStringLiteral("n")});
    EXPECT_TRUE(app.waitForExit(10000)) << "No lets the program close";
}

TEST_P(Lesson, LessonsNamedAtStartOrHandedOverShowTheirFirstPage) {
    const QString red = folder.filePath(QStringLiteral("red.xslate"));
    const QString green = folder.filePath(QStringLiteral("green lesson.xslate"));
    const QString damaged = folder.filePath(QStringLiteral("damaged.slate"));
    for (const auto &f : {std::make_pair(red, lessonXml(0x000000FF, 0x00FF0000)),
                          std::make_pair(green, lessonXml(0x0000FF00, 0x00FF0000)),
                          std::make_pair(damaged, QByteArray("x\x9c not really a lesson"))}) {
        QFile file(f.first);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.second);
    }
    const QPoint probe(1000, 800);

    startApp({red});
    EXPECT_TRUE(screenShows(probe, QColor(255, 0, 0))) << "the lesson named at start";
    saveShot(x.screenshot(), QStringLiteral("lesson-at-start"));

    // A second start hands its lesson over (a name relative to its folder) and ends.
    EXPECT_EQ(app.runAgain({QStringLiteral("green lesson.xslate")}, folder.path()), 0);
    EXPECT_TRUE(screenShows(probe, QColor(0, 255, 0))) << "the lesson handed over";
    EXPECT_TRUE(messageBox().isEmpty());

    // A damaged lesson handed over: the message, and the open lesson stays on screen.
    EXPECT_EQ(app.runAgain({damaged}, folder.path()), 0);
    ASSERT_TRUE(waitForMessageBox()) << app.log().toStdString();
    QThread::msleep(300);
    const QImage shot = x.screenshot();
    saveShot(shot, QStringLiteral("lesson-damaged-handed-over"));
    EXPECT_TRUE(sameColor(shot.pixelColor(probe), QColor(0, 255, 0)));
    // Opening again right after an open leaves the toolbar in its place, not parked below.
    EXPECT_EQ(toolbarRect().top(), 0);
    keysTo(messageBox(), {QStringLiteral("Return")});
    EXPECT_TRUE(e2e::waitFor([&] { return messageBox().isEmpty(); }, 5000));
    EXPECT_TRUE(sameColor(x.screenshot().pixelColor(probe), QColor(0, 255, 0)));
    EXPECT_EQ(app.process().state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(BareAndOpenbox, Lesson, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("Openbox") : std::string("Bare");
                         });
