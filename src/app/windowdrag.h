#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

// Lets the user drag a frameless window by some of its child widgets (a header, a
// picture): press with the left button, move, release. The window stays inside the
// desktop rectangle all the way.
class TWindowDrag : public QObject {
    Q_OBJECT
  public:
    explicit TWindowDrag(QWidget *window);
    void AddHandle(QWidget *handle);
    bool IsDragging() const { return dragging; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QWidget *window;
    bool dragging = false;
    QPoint grabOffset;
};
