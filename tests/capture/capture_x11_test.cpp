// Drives a real capture under an X server: the screen is read through QScreen and the
// pointer is moved by xdotool, as a user would.
#include "capturecommand.h"
#include "capturetestsupport.h"
#include "imagecompare.h"
#include "qtscreenreader.h"
#include "tasgscreencapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <QtMath>

#include <memory>

namespace {

// A window that shows a fixed picture.
class PictureWindow : public QWidget {
  public:
    PictureWindow(QImage picture, Qt::WindowFlags flags)
        : QWidget(nullptr, flags), picture(std::move(picture)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    // One picture pixel per screen pixel, also on a scaled desktop.
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        picture.setDevicePixelRatio(devicePixelRatioF());
        p.drawImage(0, 0, picture);
    }

  private:
    QImage picture;
};

QImage solid(QSize size, QRgb color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// xdotool commands chained in one run: small steps with short pauses, since pointer
// motion is merged and a synchronous move can hang.
QStringList dragScript() {
    QStringList args;
    const auto pause = [&](const char *seconds) { args << "sleep" << seconds; };
    // A right click first: it moves the start point but must not end the selection.
    args << "mousemove"
         << "400"
         << "400";
    pause("0.1");
    args << "click"
         << "3";
    pause("0.2");
    args << "mousemove"
         << "100"
         << "100";
    pause("0.1");
    args << "mousedown"
         << "1";
    pause("0.1");
    for (int i = 1; i <= 10; ++i) {
        args << "mousemove" << QString::number(100 + 20 * i) << QString::number(100 + 15 * i);
        pause("0.05");
    }
    pause("0.2");
    args << "mouseup"
         << "1";
    return args;
}

class CaptureX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName().toStdString(), "xcb")
            << "run with QT_QPA_PLATFORM=xcb under an X server";
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty());
        screen = QGuiApplication::primaryScreen();
        const QRect screenRect = screen->geometry();
        ASSERT_GE(screenRect.width(), 500);
        ASSERT_GE(screenRect.height(), 400);

        // The pattern covers the screen's pixels, which outnumber its logical units when scaled.
        const qreal scale = screen->devicePixelRatio();
        pattern = patternScreen(qCeil(screenRect.width() * scale), qCeil(screenRect.height() * scale));
        desktop = std::make_unique<PictureWindow>(pattern, Qt::Window | Qt::FramelessWindowHint);
        desktop->setGeometry(screenRect);
        desktop->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(desktop.get()));

        // A stand-in toolbar right over the area that will be captured: only stepping
        // aside keeps it out of the picture.
        toolbar =
            std::make_unique<PictureWindow>(solid({240, 60}, qRgb(255, 0, 255)),
                                            Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        toolbar->setGeometry(60, 65, 240, 60);
        toolbar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(toolbar.get()));
        QTest::qWait(200);

        ASSERT_TRUE(temp.isValid());
        folder = temp.path() + QStringLiteral("/Images/Captures/");
        context.SlideToolbarAway = [this]() {
            grabTop = toolbar->y();
            toolbar->move(toolbar->x(), screen->geometry().height() + 10);
            QCoreApplication::processEvents();
            QThread::msleep(50);
            QCoreApplication::processEvents();
        };
        context.RestoreToolbarPosition = [this]() {
            QCoreApplication::processEvents();
            toolbar->move(toolbar->x(), grabTop);
            QCoreApplication::processEvents();
        };
        context.CapturesFolder = [this]() { return folder; };
        context.capture = &capture;
        context.clock = [this]() { return when; };
    }

    // Runs the capture command and plays `script` with xdotool once the selection shows.
    QString runWithPointer(const QStringList &script) {
        QProcess xdotool;
        whenSelectionShown([&](TCaptureRectForm *form) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
            QTest::qWait(200);
            xdotool.start(QStringLiteral("xdotool"), script);
            // Never hang the test run if the pointer does not arrive.
            QTimer::singleShot(20000, form, [this, form]() {
                timedOut = true;
                form->reject();
            });
        });
        const QString path = RunCaptureCommand(context);
        xdotool.waitForFinished(5000);
        EXPECT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
        return path;
    }

    QScreen *screen = nullptr;
    QImage pattern;
    std::unique_ptr<PictureWindow> desktop;
    std::unique_ptr<PictureWindow> toolbar;
    QTemporaryDir temp;
    QString folder;
    TASGScreenCapture capture;
    int grabTop = 0;
    bool timedOut = false;
    const QDateTime when{QDate(2025, 11, 4), QTime(8, 7, 6)};
    CaptureCommandContext context;
};

} // namespace

TEST_F(CaptureX11, DraggedRectangleOfTheRealScreenBecomesTheDatedPng) {
    const QString path = runWithPointer(dragScript());
    ASSERT_FALSE(timedOut) << "the selection never ended";
    EXPECT_EQ(path, folder + QStringLiteral("2025-11-04_08-07-06.png"));
    const QImage written(path);
    EXPECT_EQ(written.size(), QSize(200, 150));
    QString why;
    EXPECT_TRUE(compareImages(written, pattern.copy(100, 100, 200, 150), "capture_x11_drag", 0, 0, &why))
        << why.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(toolbar->y(), 65);
}

TEST_F(CaptureX11, EscapeEndsTheSelectionWithoutFile) {
    const QString path = runWithPointer(
        {"mousemove", "200", "200",   "sleep", "0.1", "mousedown", "1",     "sleep", "0.1",     "mousemove",
         "260",       "240", "sleep", "0.1",   "key", "Escape",    "sleep", "0.1",   "mouseup", "1"});
    ASSERT_FALSE(timedOut) << "Escape did not reach the selection window";
    EXPECT_TRUE(path.isEmpty());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(toolbar->y(), 65);
}

// The shared-memory read gives exactly the pixels of the plain image request.
TEST(ScreenReaderX11, SharedMemoryReadMatchesTheRootWindow) {
    QImage pattern(256, 128, QImage::Format_RGB32);
    for (int y = 0; y < pattern.height(); ++y)
        for (int x = 0; x < pattern.width(); ++x)
            pattern.setPixel(x, y, qRgb(x, y * 2, (x + y) & 0xFF));
    PictureWindow window(pattern, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    window.setGeometry(40, 30, 256, 128);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(200);

    QtScreenReader reader;
    const QImage shared = reader.readScreen();
    ASSERT_FALSE(shared.isNull());
    EXPECT_TRUE(reader.lastReadShared());
    QImage plain =
        QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    plain.setDevicePixelRatio(1.0);
    QString why;
    EXPECT_TRUE(compareImages(shared, plain, QStringLiteral("shm_read"), 0, 0, &why)) << why.toStdString();
    const qreal dpr = window.devicePixelRatioF();
    EXPECT_EQ(shared.pixel(qRound(40 * dpr) + 3, qRound(30 * dpr) + 5) | 0xFF000000u,
              pattern.pixel(3, 5) | 0xFF000000u);
}
