#pragma once

#include "screenreader.h"
#include "tcapturerectform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>

#include <functional>
#include <stdexcept>
#include <string>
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

// Stands in for the screen: returns a fixed picture, logs each read, and can fail.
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

inline void sendMouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

// A left-button drag from `from` through `to`, released at `to`.
inline void leftDrag(QWidget *w, QPoint from, QPoint to) {
    sendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Runs `act` on the next selection window once it is shown modally.
inline void whenSelectionShown(std::function<void(TCaptureRectForm *)> act) {
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act]() {
        auto *form = qobject_cast<TCaptureRectForm *>(QApplication::activeModalWidget());
        if (!form || !form->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(form);
    });
    timer->start();
}
