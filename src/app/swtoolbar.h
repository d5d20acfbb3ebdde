#pragma once

#include <QHash>
#include <QList>
#include <QToolBar>

class QToolButton;

// A flat tool bar of fixed-size icon buttons. With Columns() 0 it is one row; otherwise the
// buttons fill a grid of that many columns row by row, and a separator starts a new row.
// Its actions keep their order, separators included, as in any QToolBar.
class TSwToolBar : public QToolBar {
    Q_OBJECT
  public:
    TSwToolBar(const QString &lookupName, const QString &caption, int columns, QWidget *parent = nullptr);

    int Columns() const { return columns; }
    QToolButton *ButtonFor(QAction *action) const { return buttons.value(action); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kButtonSize = 22;
    static constexpr int kSeparator = 7;

  protected:
    void actionEvent(QActionEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    struct Slot {
        QAction *action;
        QRect rect;
    };
    QList<Slot> layoutSlots() const;
    void relayout();

    int columns;
    QHash<QAction *, QToolButton *> buttons;
};
