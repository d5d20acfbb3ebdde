#pragma once

#include <QImage>

// Reads the pixels of the whole primary screen. The capture code goes through this
// interface so that tests can hand it a known picture: the offscreen platform never
// returns a real desktop.
class ScreenReader {
  public:
    virtual ~ScreenReader() = default;
    // The screen as it is now, in physical pixels, or a null image when it cannot be read.
    virtual QImage readScreen() = 0;
};
