#pragma once

#include <QObject>

#include <functional>

class QTimer;

// Watches a toolbar that was moved below the screen for a drag on the overlay. The release
// that brings it back can be lost (the overlay hidden under the pressed pointer, a busy
// program that saw the press but not the release); the watch then brings the toolbar back
// itself as soon as no drag goes on any more.
class TAutoParkWatch : public QObject {
    Q_OBJECT
  public:
    explicit TAutoParkWatch(QObject *parent = nullptr);

    // True while the drag that parked the toolbar goes on.
    std::function<bool()> DragGoesOn;
    // Brings the toolbar back; called once, when the drag is found over.
    std::function<void()> Return;

    void Start();
    void Stop();
    bool IsWatching() const;
    // One look, as the timer takes it.
    void Check();

    static constexpr int IntervalMs = 200;

  private:
    QTimer *timer;
};
