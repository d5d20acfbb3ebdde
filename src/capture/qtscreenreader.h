#pragma once

#include "screenreader.h"

// Reads the primary screen through QScreen::grabWindow(0), the root window on X11.
class QtScreenReader : public ScreenReader {
  public:
    QImage readScreen() override;
};
