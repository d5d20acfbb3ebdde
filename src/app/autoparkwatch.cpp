/*
 * Polls every 200 ms while started; Check stops the timer and calls Return once DragGoesOn is
 * unset or reports false.
 */
#include "autoparkwatch.h"

#include <QTimer>

TAutoParkWatch::TAutoParkWatch(QObject *parent) : QObject(parent), timer(new QTimer(this)) {
    timer->setInterval(IntervalMs);
    connect(timer, &QTimer::timeout, this, &TAutoParkWatch::Check);
}

void TAutoParkWatch::Start() {
    timer->start();
}

void TAutoParkWatch::Stop() {
    timer->stop();
}

bool TAutoParkWatch::IsWatching() const {
    return timer->isActive();
}

void TAutoParkWatch::Check() {
    // Ignores a timeout that arrives after Stop.
    if (!timer->isActive() || (DragGoesOn && DragGoesOn()))
        return;
    timer->stop();
    if (Return)
        Return();
}
