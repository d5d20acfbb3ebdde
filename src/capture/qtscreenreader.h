#pragma once

#include "screenreader.h"

#include <memory>

// Reads the primary screen. On X11 it copies the root window's pixels through a shared
// memory segment (MIT-SHM), which is several times faster than a plain image request; where
// that is not available it falls back to QScreen::grabWindow(0).
class QtScreenReader : public ScreenReader {
  public:
    QtScreenReader();
    ~QtScreenReader() override;
    QImage readScreen() override;

    // True when the last read went through shared memory.
    bool lastReadShared() const { return m_lastShared; }

  private:
    struct Shm;
    std::unique_ptr<Shm> m_shm;
    bool m_shmFailed = false;
    bool m_lastShared = false;
    QImage readShared();
};
