#pragma once

// A stand-in for the screen, for the tests of everything that reads it (capture, the
// working modes): the offscreen platform never returns a real desktop. Header-only, for
// the tests that link the capture library.

#include "screenreader.h"

#include <QImage>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A screen picture in which every pixel differs from its neighbours, so that a shifted or
// resized copy never matches by accident.
inline QImage patternScreen(int width = 400, int height = 300) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, 0x40 | ((x >> 8) << 3) | (y >> 8)));
    return image;
}

// Returns a fixed picture, logs each read, runs `onRead` first (to look at the program
// at the moment of the read), and can fail.
class FakeScreenReader : public ScreenReader {
  public:
    explicit FakeScreenReader(QImage picture, std::vector<std::string> *log = nullptr)
        : picture(std::move(picture)), log(log) {}
    QImage readScreen() override {
        if (log)
            log->push_back("read");
        if (onRead)
            onRead();
        if (fail)
            throw std::runtime_error("screen read failed");
        return picture;
    }
    QImage picture;
    std::vector<std::string> *log;
    std::function<void()> onRead;
    bool fail = false;
};
