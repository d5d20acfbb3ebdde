/*
 * Draws a one-pixel outline as a child covering the whole parent. The constructor sizes and raises
 * it once, and the event filter does both again after every resize or layout request of the
 * parent.
 */
#include "windowedge.h"

#include <QEvent>
#include <QPainter>

TWindowEdge::TWindowEdge(QWidget *window, const QColor &edgeColor) : QWidget(window), color(edgeColor) {
    setObjectName(QStringLiteral("shpWindowEdge"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(window->rect());
    window->installEventFilter(this);
    raise();
}

bool TWindowEdge::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parent() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        setGeometry(parentWidget()->rect());
        // Raised again so widgets added to the parent later do not cover the outline.
        raise();
    }
    return QWidget::eventFilter(watched, event);
}

void TWindowEdge::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(color);
    // A one-pixel pen draws rect() one pixel past its width and height, so shrinking by one keeps
    // the right and bottom lines inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
