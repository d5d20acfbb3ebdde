/*
 * Steps along a line using only integer error sums, plotting each point before the end.
 */
#include "linewalker.h"

#include <cstdlib>

void walkLine(int x1, int y1, int x2, int y2, const std::function<void(int x, int y)> &plot) {
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    // err measures drift from the ideal line; for (0,0) to (3,1) it starts at 2 and the walk plots
    // (0,0), (1,0), (2,1).
    int err = dx + dy;
    int x = x1;
    int y = y1;
    while (x != x2 || y != y2) {
        plot(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}
