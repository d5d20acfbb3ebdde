/*
 * Table tests for the two pieces of name and geometry arithmetic. TwoDigits and CaptureFileName
 * turn date and time parts into text, and walkLine visits the pixels of a line. Straight lines are
 * checked point by point. Sloped lines are checked through properties: the point count,
 * 8-connected steps, distance from the ideal line, and an end point that is left out.
 */
#include "capturefilename.h"
#include "linewalker.h"

#include <gtest/gtest.h>

#include <QPoint>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

// 2024 shows that values of more than two digits are kept whole, not cut.
TEST(CaptureNames, TwoDigitsPadsSingleDigits) {
    const struct {
        int n;
        const char *text;
    } cases[] = {{0, "00"}, {5, "05"}, {9, "09"}, {10, "10"}, {59, "59"}, {2024, "2024"}};
    for (const auto &c : cases)
        EXPECT_EQ(TwoDigits(c.n), QString::fromLatin1(c.text)) << c.n;
}

TEST(CaptureNames, FileNameFromDateAndTime) {
    const struct {
        QDateTime when;
        const char *name;
    } cases[] = {
        {QDateTime(QDate(2024, 3, 7), QTime(9, 5, 1)), "2024-03-07_09-05-01.png"},
        {QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), "1999-12-31_23-59-59.png"},
        {QDateTime(QDate(2031, 10, 10), QTime(0, 0, 0)), "2031-10-10_00-00-00.png"},
        {QDateTime(QDate(987, 1, 2), QTime(12, 30, 45)), "987-01-02_12-30-45.png"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CaptureFileName(c.when), QString::fromLatin1(c.name));
}

// Collects the points walkLine reports, in the order it reports them.
static std::vector<QPoint> walk(int x1, int y1, int x2, int y2) {
    std::vector<QPoint> points;
    walkLine(x1, y1, x2, y2, [&](int x, int y) { points.emplace_back(x, y); });
    return points;
}

TEST(LineWalker, ExactPointsOfStraightLinesWithoutEndPoint) {
    using P = std::vector<QPoint>;
    EXPECT_EQ(walk(0, 0, 4, 0), (P{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(walk(4, 0, 0, 0), (P{{4, 0}, {3, 0}, {2, 0}, {1, 0}}));
    EXPECT_EQ(walk(2, 5, 2, 2), (P{{2, 5}, {2, 4}, {2, 3}}));
    EXPECT_EQ(walk(0, 0, 3, 3), (P{{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_EQ(walk(3, -3, 0, 0), (P{{3, -3}, {2, -2}, {1, -1}}));
    EXPECT_EQ(walk(1, 0, 2, 0), (P{{1, 0}}));
    // Equal start and end give no points at all, because the end point is always left out.
    EXPECT_TRUE(walk(7, 7, 7, 7).empty());
}

// Sloped lines: one point per step of the longer axis, 8-connected, never further than half
// a pixel from the true line, the end point left out and reached by one more step.
TEST(LineWalker, SlopedLinesStayOnTheLine) {
    // Shallow, steep, backwards and mixed-sign directions, so every branch of the walk gets used.
    const int lines[][4] = {{0, 0, 7, 3}, {0, 0, 3, 7}, {10, 4, -5, 0}, {-2, 9, 4, -8}, {0, 0, -13, 5}};
    for (const auto &l : lines) {
        const int x1 = l[0], y1 = l[1], x2 = l[2], y2 = l[3];
        const auto points = walk(x1, y1, x2, y2);
        // One point per unit of the longer axis: (0,0) to (7,3) must give exactly 7 points.
        const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
        ASSERT_EQ(int(points.size()), steps) << x1 << "," << y1 << " -> " << x2 << "," << y2;
        EXPECT_EQ(points.front(), QPoint(x1, y1));
        QPoint previous = points.front();
        for (size_t i = 0; i < points.size(); ++i) {
            const QPoint p = points[i];
            EXPECT_NE(p, QPoint(x2, y2));
            if (i > 0) {
                EXPECT_LE(std::abs(p.x() - previous.x()), 1);
                EXPECT_LE(std::abs(p.y() - previous.y()), 1);
                EXPECT_NE(p, previous);
            }
            // Distance along the minor axis from the ideal line.
            const double t = double(i) / steps;
            // Worked case for (0,0)->(7,3) at i=2: t=2/7, ix=2, iy≈0.857, so the walk must be at
            // y=1, within half a pixel.
            const double ix = x1 + t * (x2 - x1), iy = y1 + t * (y2 - y1);
            EXPECT_LE(std::abs(p.x() - ix), 0.5 + 1e-9);
            EXPECT_LE(std::abs(p.y() - iy), 0.5 + 1e-9);
            previous = p;
        }
        // The last point reported is one step short of the end point.
        EXPECT_LE(std::abs(points.back().x() - x2), 1);
        EXPECT_LE(std::abs(points.back().y() - y2), 1);
    }
}
