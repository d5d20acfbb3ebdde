/*
 * Helpers that drive the modal selection window in capture tests: synthetic mouse events sent
 * straight to a widget, a fixed left drag, and a polling timer that acts once a TCaptureRectForm
 * is the visible active modal widget. whenSelectionShown must be armed before the call that opens
 * the window, because that call blocks in the modal window's own event loop until the selection
 * ends.
 */
#pragma once

#include "fakescreenreader.h"
#include "tcapturerectform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

inline void sendMouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
    // The global position is mapped from the widget, so handlers that read local or global
    // coordinates see the same point.
    QMouseEvent event(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

// A left-button drag from `from` through `to`, released at `to`.
inline void leftDrag(QWidget *w, QPoint from, QPoint to) {
    sendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // The midpoint move makes the drag pass through an intermediate position, as a real mouse
    // would, before it reaches `to`.
    sendMouse(w, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Runs `act` on the next selection window once it is shown modally.
inline void whenSelectionShown(std::function<void(TCaptureRectForm *)> act) {
    // The timer lives on the heap and polls every 5 ms until a visible form appears, then stops
    // and deletes itself with deleteLater.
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
