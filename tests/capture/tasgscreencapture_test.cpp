/*
 * Tests TASGScreenCapture against a FakeScreenReader: its defaults, a full-screen capture with
 * copies to LastCapture, the clipboard and the OnCapture signal, minimising open windows around
 * the read, and rectangle selection through the modal TCaptureRectForm driven by
 * whenSelectionShown. Each test gets a new capture with no delay and minimising off, and a
 * clipboard holding known text, so that a clipboard left alone can be recognised.
 */
#include "capturetestsupport.h"
#include "tasgscreencapture.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace {

class ScreenCaptureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto fake = std::make_unique<FakeScreenReader>(patternScreen());
        // A raw pointer to the fake is kept before it is handed over, so tests can swap its
        // picture, hook onRead or set fail afterwards.
        reader = fake.get();
        capture = std::make_unique<TASGScreenCapture>(nullptr, std::move(fake));
        capture->setDelay(0);
        capture->setMinimize(false);
        QGuiApplication::clipboard()->setText(QStringLiteral("user's clipboard"));
    }

    FakeScreenReader *reader = nullptr;
    std::unique_ptr<TASGScreenCapture> capture;
};

} // namespace

TEST_F(ScreenCaptureTest, Defaults) {
    TASGScreenCapture c;
    EXPECT_TRUE(c.Auto());
    EXPECT_EQ(c.Delay(), 500);
    EXPECT_TRUE(c.Minimize());
    // Version reads back fixed, even after an attempt to write it.
    c.setProperty("Version", QStringLiteral("other"));
    EXPECT_EQ(c.property("Version").toString(), QStringLiteral("TASGScreenCapture v1.0"));
    EXPECT_TRUE(c.LastCapture().isNull());
}

TEST_F(ScreenCaptureTest, DesktopCaptureKeepsCopiesAndAnnounces) {
    QSignalSpy captured(capture.get(), &TASGScreenCapture::OnCapture);
    const QImage image = capture->CaptureDesktop();
    EXPECT_EQ(image, reader->picture);
    EXPECT_EQ(capture->LastCapture(), reader->picture);
    // The clipboard may return another pixel format, so the image is converted to RGB32 before it
    // is compared with the fake's picture.
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), reader->picture);
    EXPECT_EQ(captured.count(), 1);

    // Without Auto the clipboard is left alone.
    capture->setAuto(false);
    reader->picture = patternScreen(50, 40);
    EXPECT_EQ(capture->CaptureDesktop(), reader->picture);
    // Checked by size: a clipboard written with this capture would hold 50x40, while the default
    // pattern is 400x300.
    EXPECT_NE(QGuiApplication::clipboard()->image().size(), QSize(50, 40));
    EXPECT_EQ(captured.count(), 2);

    // A screen that cannot be read is no capture.
    reader->picture = QImage();
    // An empty readScreen result gives a null image, keeps the previous 50x40 capture and emits no
    // signal.
    EXPECT_TRUE(capture->CaptureDesktop().isNull());
    EXPECT_EQ(capture->LastCapture().size(), QSize(50, 40));
    EXPECT_EQ(captured.count(), 2);
}

TEST_F(ScreenCaptureTest, MinimizesWhileReadingAndRestoresAlsoOnFailure) {
    // This filter makes a window hide itself when it is minimised; returning false still lets the
    // event through to the window.
    struct HideOnMinimize : QObject {
        bool eventFilter(QObject *watched, QEvent *event) override {
            auto *w = qobject_cast<QWindow *>(watched);
            if (w && event->type() == QEvent::WindowStateChange && (w->windowStates() & Qt::WindowMinimized))
                w->hide();
            return false;
        }
    } hideOnMinimize;
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    capture->setMinimize(true);
    bool minimizedAtRead = false;
    // onRead runs inside readScreen, so the flag records the window state at the moment of the
    // read, and it is overwritten on every read.
    reader->onRead = [&]() { minimizedAtRead = window.windowHandle()->windowStates() & Qt::WindowMinimized; };

    capture->CaptureDesktop();
    EXPECT_TRUE(minimizedAtRead);
    EXPECT_FALSE(window.windowHandle()->windowStates() & Qt::WindowMinimized);

    minimizedAtRead = false;
    reader->fail = true;
    // The fake throws only after onRead has run, so the window is already minimised; it must still
    // be restored although the read throws.
    EXPECT_THROW(capture->CaptureDesktop(), std::runtime_error);
    EXPECT_TRUE(minimizedAtRead);
    EXPECT_FALSE(window.windowHandle()->windowStates() & Qt::WindowMinimized);

    // A window that hides itself instead of minimising is shown again afterwards.
    reader->fail = false;
    window.windowHandle()->installEventFilter(&hideOnMinimize);
    capture->CaptureDesktop();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.windowHandle()->windowStates() & Qt::WindowMinimized);
    window.windowHandle()->removeEventFilter(&hideOnMinimize);

    // Off: nothing is minimised.
    reader->fail = false;
    capture->setMinimize(false);
    capture->CaptureDesktop();
    // The flag is not reset first because onRead overwrites it on each read, so it reflects only
    // this last read.
    EXPECT_FALSE(minimizedAtRead);
}

TEST_F(ScreenCaptureTest, RectCaptureReturnsTheDraggedPart) {
    QSignalSpy captured(capture.get(), &TASGScreenCapture::OnCapture);
    // The helper is armed before CaptureRect, which blocks until the drag ends; the drag from
    // (12,34) to (112,84) selects a 100x50 area.
    whenSelectionShown([](TCaptureRectForm *form) { leftDrag(form, {12, 34}, {112, 84}); });
    const std::optional<QImage> image = capture->CaptureRect();
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(*image, reader->picture.copy(12, 34, 100, 50));
    EXPECT_EQ(capture->LastCapture(), *image);
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), *image);
    EXPECT_EQ(captured.count(), 1);
    // No modal window is left open once the capture returns.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Escape and a selection without area give nothing and touch neither the last capture
// nor the clipboard.
TEST_F(ScreenCaptureTest, RectCaptureWithoutResult) {
    // A full-screen capture first, so LastCapture has a known value that the failed selections
    // must not replace.
    capture->CaptureDesktop();
    QGuiApplication::clipboard()->setText(QStringLiteral("user's clipboard"));
    QSignalSpy captured(capture.get(), &TASGScreenCapture::OnCapture);
    // There are three endings: Escape, a drag that starts and ends on one point, and a drag up and
    // to the left from (80,80) to (20,10).
    const std::function<void(TCaptureRectForm *)> endings[] = {
        [](TCaptureRectForm *form) { QTest::keyClick(form, Qt::Key_Escape); },
        [](TCaptureRectForm *form) {
            leftDrag(form, {50, 50}, {50, 50});
        },
        [](TCaptureRectForm *form) {
            leftDrag(form, {80, 80}, {20, 10});
        },
    };
    for (const auto &end : endings) {
        whenSelectionShown(end);
        EXPECT_FALSE(capture->CaptureRect().has_value());
        // LastCapture still holds the full-screen picture taken before the loop.
        EXPECT_EQ(capture->LastCapture(), reader->picture);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("user's clipboard"));
    }
    EXPECT_EQ(captured.count(), 0);
}

// The waits come before the window is shown and again after the release. Only lower
// bounds are checked: a slow machine makes them longer, never shorter.
TEST_F(ScreenCaptureTest, RectCaptureWaitsDelayBeforeAndAfterTheSelection) {
    capture->setDelay(120);
    QElapsedTimer clock;
    qint64 shownAt = 0;
    qint64 releasedAt = 0;
    whenSelectionShown([&](TCaptureRectForm *form) {
        shownAt = clock.elapsed();
        leftDrag(form, {10, 10}, {20, 20});
        releasedAt = clock.elapsed();
    });
    // The clock starts after the helper is armed; the callback reads it only once the form is
    // shown, which happens after this line.
    clock.start();
    ASSERT_TRUE(capture->CaptureRect().has_value());
    const qint64 returnedAt = clock.elapsed();
    EXPECT_GE(shownAt, 120);
    // The difference returnedAt - releasedAt isolates the wait that comes after the release.
    EXPECT_GE(returnedAt - releasedAt, 120);
}
