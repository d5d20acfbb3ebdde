/*
 * Moves a window by dragging one of its handle widgets. The filter watches each handle's mouse
 * events. A left press records the cursor's offset from the frame's top-left, each move places the
 * window at cursor minus offset, clamped by WMMoving, and a left release ends the drag.
 */
#include "windowdrag.h"

#include "toolbarplacement.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

TWindowDrag::TWindowDrag(QWidget *w) : QObject(w), window(w) {}

void TWindowDrag::AddHandle(QWidget *handle) {
    handle->installEventFilter(this);
}

bool TWindowDrag::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton)
            return false;
        dragging = true;
        // Example: frame at (100,100), press at (130,110) gives an offset of (30,10). A later move
        // to (500,300) places the frame at (470,290), so the same point stays under the cursor.
        grabOffset = e->globalPosition().toPoint() - window->frameGeometry().topLeft();
        // Returning true consumes the press, so the handle itself never sees it.
        return true;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (!dragging || !(e->buttons() & Qt::LeftButton))
            return false;
        // With no screen for the window, the primary screen is used. With neither, the rectangle
        // is invalid and the window moves without any clamp.
        QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        const QRect desktop = screen ? screen->virtualGeometry() : QRect();
        QRect moving(e->globalPosition().toPoint() - grabOffset, window->frameGeometry().size());
        if (desktop.isValid())
            moving = WMMoving(moving, desktop);
        window->move(moving.topLeft());
        return true;
    }
    case QEvent::MouseButtonRelease:
        // Only the left button ends a drag. Other releases pass on to the handle.
        if (dragging && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            dragging = false;
            return true;
        }
        return false;
    default:
        break;
    }
    Q_UNUSED(watched);
    return false;
}
