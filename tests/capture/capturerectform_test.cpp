/*
 * Drives TCaptureRectForm directly with synthetic mouse and key events over a fake 400 by 300
 * frozen screen. Each test gets a freshly shown form. shown() grabs what the window really
 * displays, so outline pixels can be compared with framePixels(), which lists each outline pixel's
 * position and dash colour in drawing order. Timer1Timer and DrawFrame are called directly instead
 * of waiting for the timer. DashPhase is static, shared by every form, so tests set it explicitly
 * and check that a new form resets it.
 */
#include "capturetestsupport.h"
#include "imagecompare.h"
#include "tcapturerectform.h"

#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>

#include <memory>

namespace {

class CaptureRectFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A new, exposed form per test, so grabs show real content and no selection carries over.
        form = std::make_unique<TCaptureRectForm>(reader);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override { form.reset(); }

    // What the window really shows: its backing store after pending repaints, not a fresh
    // rendering, so that an outline left behind by a missed repaint is seen.
    QImage shown() {
        // Pending repaints are flushed first; otherwise a missed or late repaint would not show in
        // the grab.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        return QGuiApplication::primaryScreen()
            ->grabWindow(form->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // The form reads its frozen picture from this fake; the tests compare against reader.picture.
    FakeScreenReader reader{patternScreen()};
    std::unique_ptr<TCaptureRectForm> form;
};

// The dash colours of eight successive outline pixels for each start phase: 3 red, 5 white.
struct PhaseCase {
    quint8 phase;
    const char *dashes;
};
const PhaseCase phaseCases[] = {{128, "WWWWWRRR"}, {32, "RRWWWWWR"}, {8, "WRRRWWWW"}, {2, "WWWRRRWW"}};

} // namespace

TEST_F(CaptureRectFormTest, CreationFreezesTheScreenAndCoversIt) {
    // The window sits at the origin at the frozen picture's size, and the dash timer runs every
    // 100 ms from the start.
    EXPECT_EQ(form->geometry(), QRect(0, 0, 400, 300));
    EXPECT_EQ(form->Timer1->interval(), 100);
    EXPECT_TRUE(form->Timer1->isActive());
    QString why;
    EXPECT_TRUE(compareImages(shown(), reader.picture, "capture_form_frozen", 0, 0, &why))
        << why.toStdString();
}

TEST_F(CaptureRectFormTest, DragCapturesExactlyTheDraggedScreenPixels) {
    sendMouse(form.get(), QEvent::MouseButtonPress, {30, 40}, Qt::LeftButton, Qt::LeftButton);
    // Two moves, so the outline drawn for the first has to be replaced by the second.
    sendMouse(form.get(), QEvent::MouseMove, {80, 60}, Qt::NoButton, Qt::LeftButton);
    sendMouse(form.get(), QEvent::MouseMove, {130, 90}, Qt::NoButton, Qt::LeftButton);

    // The outline is on screen, in its dash colours, around the dragged rectangle.
    const auto &frame = form->framePixels();
    // A 100 by 50 rectangle has a perimeter of 300 pixels: each edge stops short of its end point,
    // so every corner is counted once.
    ASSERT_EQ(frame.size(), size_t(2 * (100 + 50)));
    const QImage withOutline = shown();
    for (const auto &p : frame) {
        ASSERT_EQ(withOutline.pixel(p.pos), swToQColor(p.color).rgb()) << p.pos.x() << "," << p.pos.y();
        EXPECT_TRUE(p.pos.x() == 30 || p.pos.x() == 130 || p.pos.y() == 40 || p.pos.y() == 90);
    }

    // Erasing must restore the frozen picture exactly, with no outline pixels left.
    form->EraseFrame();
    QString why;
    EXPECT_TRUE(compareImages(shown(), reader.picture, "capture_form_erased", 0, 0, &why))
        << why.toStdString();

    // Releasing the left button accepts; the capture is 100 by 50 from (30,40), with the end pixel
    // excluded.
    sendMouse(form.get(), QEvent::MouseButtonRelease, {130, 90}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(form->result(), int(QDialog::Accepted));
    EXPECT_TRUE(compareImages(form->CapturedImage, reader.picture.copy(30, 40, 100, 50), "capture_form_drag",
                              0, 0, &why))
        << why.toStdString();
}

TEST_F(CaptureRectFormTest, ShrinkingDragLeavesNoOutlineBehind) {
    sendMouse(form.get(), QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(form.get(), QEvent::MouseMove, {300, 250}, Qt::NoButton, Qt::LeftButton);
    // Draws the big outline now rather than waiting for the timer, so there is something to be
    // left behind.
    form->Timer1Timer();
    const auto big = form->framePixels();
    ASSERT_FALSE(big.empty());
    EXPECT_EQ(shown().pixel(big.back().pos), swToQColor(big.back().color).rgb());
    sendMouse(form.get(), QEvent::MouseMove, {60, 50}, Qt::NoButton, Qt::LeftButton);
    // Expected: the frozen picture with only the new, smaller outline on it.
    QImage expected = reader.picture;
    for (const auto &p : form->framePixels())
        expected.setPixel(p.pos, swToQColor(p.color).rgb());
    QString why;
    EXPECT_TRUE(compareImages(shown(), expected, "capture_form_shrink", 0, 0, &why)) << why.toStdString();
}

TEST_F(CaptureRectFormTest, SelectionWithoutAreaEndsWithoutImage) {
    const struct {
        QPoint from, to;
    } cases[] = {{{50, 50}, {50, 50}}, {{90, 90}, {40, 30}},  {{90, 90}, {90, 30}},
                 {{90, 90}, {30, 90}}, {{90, 90}, {150, 30}}, {{90, 90}, {30, 150}}};
    for (const auto &c : cases) {
        // An unshown form per case is enough for leftDrag, and it keeps the cases independent.
        TCaptureRectForm f(reader);
        leftDrag(&f, c.from, c.to);
        EXPECT_EQ(f.result(), int(QDialog::Accepted));
        EXPECT_TRUE(f.CapturedImage.isNull()) << c.to.x() << "," << c.to.y();
    }
}

TEST_F(CaptureRectFormTest, OnlyTheLeftButtonEndsTheSelection) {
    sendMouse(form.get(), QEvent::MouseButtonPress, {200, 200}, Qt::RightButton, Qt::RightButton);
    // Moving with only the right button held drags nothing.
    sendMouse(form.get(), QEvent::MouseMove, {250, 260}, Qt::NoButton, Qt::RightButton);
    // With only the right button held, the end point stays at the press point.
    EXPECT_EQ(QPoint(form->EndX, form->EndY), QPoint(200, 200));
    EXPECT_TRUE(form->framePixels().empty());
    sendMouse(form.get(), QEvent::MouseButtonRelease, {250, 260}, Qt::RightButton, Qt::NoButton);
    sendMouse(form.get(), QEvent::MouseButtonRelease, {250, 260}, Qt::MiddleButton, Qt::NoButton);
    EXPECT_TRUE(form->isVisible());
    // A result of 0 means the dialog is still open: neither right nor middle release ended it.
    EXPECT_EQ(form->result(), 0);

    leftDrag(form.get(), {10, 20}, {40, 60});
    EXPECT_EQ(form->result(), int(QDialog::Accepted));
    // A left drag still works afterwards, giving a region 30 wide and 40 high.
    EXPECT_EQ(form->CapturedImage, reader.picture.copy(10, 20, 30, 40));
}

TEST_F(CaptureRectFormTest, EscapeClosesWithoutCapture) {
    sendMouse(form.get(), QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(form.get(), QEvent::MouseMove, {100, 100}, Qt::NoButton, Qt::LeftButton);
    // Escape ends the selection as a rejection even in the middle of a drag.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(form->result(), int(QDialog::Rejected));
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->CapturedImage.isNull());
}

TEST_F(CaptureRectFormTest, DashesRunOnAcrossEdgesInDrawingOrder) {
    // Edges of 20, 5, 20 and 5 pixels: a pattern restarted on any edge would show.
    form->StartX = 10;
    form->StartY = 10;
    form->EndX = 30;
    form->EndY = 15;
    for (const auto &c : phaseCases) {
        // The static phase is set directly to test each starting offset.
        TCaptureRectForm::DashPhase = c.phase;
        form->DrawFrame();
        const auto &frame = form->framePixels();
        ASSERT_EQ(frame.size(), size_t(50));
        for (size_t i = 0; i < frame.size(); ++i) {
            const SwColor expected =
                c.dashes[i % 8] == 'R' ? TCaptureRectForm::DashRed : TCaptureRectForm::DashWhite;
            ASSERT_EQ(frame[i].color, expected) << "phase " << int(c.phase) << " pixel " << i;
        }
        // Clockwise from the start point; every corner once.
        EXPECT_EQ(frame[0].pos, QPoint(10, 10));
        // Index 19 ends the top edge, 20 is the top-right corner, 25 the bottom-right, 45 the
        // bottom-left, and 49 the last left-edge pixel just below the start.
        EXPECT_EQ(frame[19].pos, QPoint(29, 10));
        EXPECT_EQ(frame[20].pos, QPoint(30, 10));
        EXPECT_EQ(frame[25].pos, QPoint(30, 15));
        EXPECT_EQ(frame[45].pos, QPoint(10, 15));
        EXPECT_EQ(frame[49].pos, QPoint(10, 11));
    }
}

TEST_F(CaptureRectFormTest, TimerCyclesThePhaseAndRedrawsTheMovedDashes) {
    // A new window starts again from 128 whatever an earlier one left.
    TCaptureRectForm::DashPhase = 8;
    TCaptureRectForm fresh(reader);
    // Construction resets the shared static phase to 128.
    EXPECT_EQ(TCaptureRectForm::DashPhase, 128);

    fresh.StartX = 5;
    fresh.StartY = 5;
    fresh.EndX = 25;
    fresh.EndY = 25;
    // Each tick divides the phase by four, wrapping 2 back to 128.
    const quint8 expectedPhases[] = {32, 8, 2, 128, 32};
    for (quint8 phase : expectedPhases) {
        fresh.Timer1Timer();
        ASSERT_EQ(TCaptureRectForm::DashPhase, phase);
        const char *dashes = nullptr;
        for (const auto &c : phaseCases)
            if (c.phase == phase)
                dashes = c.dashes;
        ASSERT_NE(dashes, nullptr);
        const auto &frame = fresh.framePixels();
        // A 20 by 20 rectangle gives 80 outline pixels; checking the first eight shows the
        // pattern's offset.
        ASSERT_EQ(frame.size(), size_t(80));
        for (size_t i = 0; i < 8; ++i)
            EXPECT_EQ(frame[i].color == TCaptureRectForm::DashRed, dashes[i] == 'R')
                << int(phase) << " " << i;
    }
}

TEST_F(CaptureRectFormTest, NoOutlineWhileStartAndEndCoincide) {
    // Without a press, and again after a press with no move, start equals end and nothing is
    // drawn.
    form->Timer1Timer();
    EXPECT_TRUE(form->framePixels().empty());
    sendMouse(form.get(), QEvent::MouseButtonPress, {70, 80}, Qt::LeftButton, Qt::LeftButton);
    form->Timer1Timer();
    EXPECT_TRUE(form->framePixels().empty());
    QString why;
    EXPECT_TRUE(compareImages(shown(), reader.picture, "capture_form_no_outline", 0, 0, &why))
        << why.toStdString();
}
