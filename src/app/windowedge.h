#pragma once

#include <QWidget>

// A one-pixel outline drawn over the edge of its parent window, so that a window with a
// white border keeps a visible edge over a white page. Follows the parent's size and lets
// every mouse event through.
class TWindowEdge : public QWidget {
    Q_OBJECT
  public:
    TWindowEdge(QWidget *window, const QColor &color);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    QColor color;
};
