#pragma once

#include <functional>

// Walks the straight line from (x1, y1) towards (x2, y2) with Bresenham's steps and calls
// `plot` for every point on it except the end point, so that lines joined end to start
// visit each shared corner once and a line of zero length visits nothing.
void walkLine(int x1, int y1, int x2, int y2, const std::function<void(int x, int y)> &plot);
