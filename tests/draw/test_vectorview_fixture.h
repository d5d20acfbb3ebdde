#pragma once

// A shown draw panel whose view is driven with synthetic mouse and key events, and a log of
// the panel's events in the order they were raised.

#include "kxdrawpanel.h"
#include "vectbuilders.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <string>
#include <vector>

class ViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        panel.resize(640, 480);
        panel.SetOperationMode(dpomVect);
        QImage page(640, 480, QImage::Format_RGB32);
        page.fill(Qt::white);
        panel.SetBackgroundBitmap(page);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        // The mouse-up handler has finished (busy flag clear) before a new object is announced.
        panel.OnVectNew = [this](TkxDrawPanel *p, int h) {
            log.push_back((p->isBusy() ? "new while busy " : "new ") + std::to_string(h));
        };
        panel.OnVectSelect = [this](TkxDrawPanel *) {
            log.push_back("select " + std::to_string(layer()->selectedCount()));
        };
        panel.OnMouseUp = [this](TkxDrawPanel *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            log.push_back("up");
        };
    }

    VectorView *view() { return panel.IEVect; }
    VectorLayer *layer() { return panel.layer(); }
    const VectObject &obj(int h) { return layer()->object(h); }
    int lastHandle() { return layer()->handleAt(layer()->objectCount() - 1); }

    int add(VectKind kind, int left, int top, int width, int height, quint8 style = vsAll) {
        return testshapes::addShape(layer(), kind, left, top, width, height, style);
    }

    void press(QPoint p, Qt::KeyboardModifiers mods = {}, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mousePress(view(), b, mods, p);
    }
    void release(QPoint p, Qt::KeyboardModifiers mods = {}, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseRelease(view(), b, mods, p);
    }
    // A move with the left button held (QTest sends it with the held buttons; with modifiers
    // the event is made here, as QTest's move carries none).
    void moveTo(QPoint p, Qt::KeyboardModifiers mods = {}) {
        if (mods == Qt::NoModifier) {
            QTest::mouseMove(view(), p);
            return;
        }
        QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(view()->mapToGlobal(p)), Qt::NoButton,
                      Qt::LeftButton, mods);
        QApplication::sendEvent(view(), &e);
    }
    // A move with no button held.
    void hover(QPoint p) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(view()->mapToGlobal(p)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view(), &e);
    }
    void click(QPoint p, Qt::KeyboardModifiers mods = {}) {
        press(p, mods);
        release(p, mods);
    }
    void doubleClick(QPoint p) {
        click(p);
        QTest::mouseDClick(view(), Qt::LeftButton, {}, p);
        release(p);
    }
    // Press, a few moves on the way, release.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {}) {
        press(from, mods);
        for (int i = 1; i <= 4; ++i)
            moveTo(from + (to - from) * i / 4, mods);
        release(to, mods);
    }
    // A key stroke: press and release with the same modifiers (shortcuts act on the release).
    void keyUp(int key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyPress(view(), Qt::Key(key), mods);
        QTest::keyRelease(view(), Qt::Key(key), mods);
    }

    TkxDrawPanel panel;
    std::vector<std::string> log;
};
