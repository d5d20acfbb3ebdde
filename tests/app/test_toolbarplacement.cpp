#include "autoparkwatch.h"
#include "toolbarplacement.h"

#include <QTest>

#include <gtest/gtest.h>

// The moving rectangle is pulled back inside the desktop on each edge; its size never changes.
TEST(WMMoving, ClampsEachEdge) {
    const QRect desk(0, 0, 1920, 1080);
    struct Case {
        const char *name;
        QRect moving;
        QPoint expected;
    };
    const Case cases[] = {
        {"inside", {100, 100, 277, 45}, {100, 100}},
        {"left", {-50, 100, 277, 45}, {0, 100}},
        {"right", {1800, 100, 277, 45}, {1920 - 277, 100}},
        {"flush right stays", {1920 - 277, 100, 277, 45}, {1920 - 277, 100}},
        {"top", {100, -20, 277, 45}, {100, 0}},
        {"bottom", {100, 1070, 277, 45}, {100, 1080 - 45}},
        {"corner", {5000, -300, 277, 45}, {1920 - 277, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QRect r = WMMoving(c.moving, desk);
        EXPECT_EQ(r.topLeft(), c.expected);
        EXPECT_EQ(r.size(), c.moving.size());
    }
}

TEST(WMMoving, UnionOfTwoMonitors) {
    // A second monitor to the left and above the primary one.
    const QRect desk = QRect(0, 0, 1920, 1080).united(QRect(-1280, -200, 1280, 1024));
    EXPECT_EQ(WMMoving({-1500, 300, 277, 45}, desk).topLeft(), QPoint(-1280, 300));
    EXPECT_EQ(WMMoving({-600, -500, 277, 45}, desk).topLeft(), QPoint(-600, -200));
    EXPECT_EQ(WMMoving({1800, 1100, 277, 45}, desk).topLeft(), QPoint(1920 - 277, 1080 - 45));
    // Left wins over right when the window is wider than the desktop.
    EXPECT_EQ(WMMoving({-3000, 0, 4000, 45}, desk).left(), -1280);
}

TEST(ToolbarParking, ToggleParksAndReturnsToTheSamePlace) {
    TToolbarParking parking;
    EXPECT_FALSE(parking.IsParked());
    int top = parking.Toggle(120, 1090);
    EXPECT_EQ(top, 1090);
    EXPECT_EQ(parking.SavedTop(), 120);
    top = parking.Toggle(top, 1090);
    EXPECT_EQ(top, 120);
    EXPECT_FALSE(parking.IsParked());
}

TEST(ToolbarParking, NegativeAndMinusOneTopsComeBack) {
    for (int original : {-1, -300, 0}) {
        SCOPED_TRACE(original);
        TToolbarParking parking;
        const int parked = parking.Toggle(original, 1090);
        EXPECT_EQ(parked, 1090);
        EXPECT_EQ(parking.Toggle(parked, 1090), original);
    }
}

TEST(ToolbarParking, ParkOnlyMovesAnOnScreenToolbar) {
    TToolbarParking parking;
    EXPECT_EQ(parking.Park(50, 1090), 1090);
    // Parking again must not overwrite the place to return to with the parked top.
    EXPECT_EQ(parking.Park(1090, 1090), 1090);
    EXPECT_EQ(parking.Unpark(1090), 50);
    EXPECT_EQ(parking.Unpark(70), 70);
}

// A toolbar parked for a drag comes back once, as soon as the drag is found over, and not
// while it goes on.
TEST(AutoParkWatch, ReturnsOnceWhenTheDragIsOver) {
    TAutoParkWatch watch;
    bool dragging = true;
    int returns = 0;
    watch.DragGoesOn = [&] { return dragging; };
    watch.Return = [&] { ++returns; };
    watch.Check();
    EXPECT_EQ(returns, 0) << "not watching yet";
    watch.Start();
    watch.Check();
    EXPECT_EQ(returns, 0);
    EXPECT_TRUE(watch.IsWatching());
    dragging = false;
    watch.Check();
    EXPECT_EQ(returns, 1);
    EXPECT_FALSE(watch.IsWatching());
    watch.Check();
    EXPECT_EQ(returns, 1);

    // Stopped by the release itself: nothing more happens.
    dragging = true;
    watch.Start();
    watch.Stop();
    dragging = false;
    QTest::qWait(3 * TAutoParkWatch::IntervalMs);
    EXPECT_EQ(returns, 1);
    // Left to its timer.
    watch.Start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return returns == 2; }, 2000));
}
