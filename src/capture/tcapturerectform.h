#pragma once

#include "swcolor.h"

#include <QDialog>
#include <QImage>
#include <QPoint>

#include <vector>

class QRegion;
class QTimer;
class ScreenReader;

// The full-screen selection window: shows a frozen picture of the screen, lets the user
// drag a rectangle with a moving dashed outline and keeps the dragged part of the picture.
// The first release of the left button ends it with QDialog::Accepted; Escape rejects it.
class TCaptureRectForm : public QDialog {
    Q_OBJECT
  public:
    // One pixel of the dashed outline, in the order it was drawn.
    struct DashPixel {
        QPoint pos;
        SwColor color;
    };

    static constexpr SwColor DashRed = 0x000000FF;
    static constexpr SwColor DashWhite = 0x00FFFFFF;

    // The rotating bit that decides each outline pixel, and the value it starts from at
    // every redraw. Shared by all selection windows.
    static quint8 DashPattern;
    static quint8 DashPhase;

    explicit TCaptureRectForm(ScreenReader &reader, QWidget *parent = nullptr);
    ~TCaptureRectForm() override;

    // Positions are screen pixels, the pixels of ScreenImage, also on a scaled desktop.
    int StartX = 0;
    int StartY = 0;
    int EndX = 0;
    int EndY = 0;
    QImage ScreenImage;
    // Null until a selection with an area has been made.
    QImage CapturedImage;
    QTimer *Timer1 = nullptr;

    void FormCreate(ScreenReader &reader);
    void FormDestroy();
    // `area` in window units, as paint events give it.
    void FormPaint(const QRegion &area);
    void FormMouseDown(Qt::MouseButton button, const QPoint &pos);
    void FormMouseMove(Qt::MouseButtons buttons, const QPoint &pos);
    void FormMouseUp(Qt::MouseButton button, const QPoint &pos);
    void Timer1Timer();

    void EraseFrame();
    void DrawFrame();
    void PlotDashPixel(int x, int y);

    // The outline as drawn last; empty after EraseFrame.
    const std::vector<DashPixel> &framePixels() const { return frame; }

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

  private:
    void updateFrameBand();
    QPoint toPixels(const QPointF &pos) const;

    qreal scale = 1.0;
    std::vector<DashPixel> frame;
};
