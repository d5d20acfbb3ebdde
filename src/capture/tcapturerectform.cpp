#include "tcapturerectform.h"

#include "linewalker.h"
#include "screenreader.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>

#include <QtMath>

#include <algorithm>

quint8 TCaptureRectForm::DashPattern = 0;
quint8 TCaptureRectForm::DashPhase = 128;

TCaptureRectForm::TCaptureRectForm(ScreenReader &reader, QWidget *parent) : QDialog(parent) {
    // Past the window manager, like the overlay it covers: a managed window would open
    // below a full-screen overlay and the drag would go to the overlay instead.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::X11BypassWindowManagerHint);
    setWindowTitle(QStringLiteral("Slatewise capture"));
    setCursor(Qt::CrossCursor);
    setModal(true);
    // The frozen picture covers every pixel, so the background is never erased first:
    // the screen image does not flicker while the outline moves.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    FormCreate(reader);
}

TCaptureRectForm::~TCaptureRectForm() {
    FormDestroy();
}

void TCaptureRectForm::FormCreate(ScreenReader &reader) {
    ScreenImage = reader.readScreen();
    CapturedImage = QImage();
    // The picture is in physical pixels; on a scaled desktop the window is measured in
    // logical ones.
    scale = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    setGeometry(0, 0, std::max(1, qCeil(ScreenImage.width() / scale)),
                std::max(1, qCeil(ScreenImage.height() / scale)));
    StartX = StartY = EndX = EndY = 0;
    DashPhase = 128;
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TCaptureRectForm::Timer1Timer);
    Timer1->start();
}

void TCaptureRectForm::FormDestroy() {
    if (Timer1)
        Timer1->stop();
}

void TCaptureRectForm::FormPaint(const QRegion &area) {
    QPainter painter(this);
    // Painter units become screen pixels, one to one with the picture.
    painter.scale(1.0 / scale, 1.0 / scale);
    QRegion pixels;
    for (const QRect &r : area)
        pixels += QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale).toAlignedRect();
    for (const QRect &r : pixels) {
        const QRect target = r.intersected(ScreenImage.rect());
        if (target.isValid())
            painter.drawImage(target.topLeft(), ScreenImage, target);
    }
    // Anything the picture does not cover (a screen read that failed) is painted black
    // rather than left to whatever the window held.
    for (const QRect &r : pixels.subtracted(QRegion(ScreenImage.rect())))
        painter.fillRect(r, Qt::black);
    const QColor red = swToQColor(DashRed);
    const QColor white = swToQColor(DashWhite);
    for (const DashPixel &p : frame) {
        if (pixels.contains(p.pos))
            painter.fillRect(QRect(p.pos, QSize(1, 1)), p.color == DashRed ? red : white);
    }
}

void TCaptureRectForm::FormMouseDown(Qt::MouseButton, const QPoint &pos) {
    EraseFrame();
    StartX = EndX = pos.x();
    StartY = EndY = pos.y();
}

void TCaptureRectForm::FormMouseMove(Qt::MouseButtons buttons, const QPoint &pos) {
    if (!(buttons & Qt::LeftButton))
        return;
    EraseFrame();
    EndX = pos.x();
    EndY = pos.y();
    DrawFrame();
}

void TCaptureRectForm::FormMouseUp(Qt::MouseButton button, const QPoint &pos) {
    if (button != Qt::LeftButton)
        return;
    // Merged pointer motion can leave the last move short of where the button came up.
    if (pos.x() != EndX || pos.y() != EndY) {
        EraseFrame();
        EndX = pos.x();
        EndY = pos.y();
    }
    if (StartX < EndX && StartY < EndY) {
        EraseFrame();
        // Taken from the frozen picture, so no outline pixel can be in it.
        CapturedImage = ScreenImage.copy(StartX, StartY, EndX - StartX, EndY - StartY);
    }
    Timer1->stop();
    done(QDialog::Accepted);
}

void TCaptureRectForm::Timer1Timer() {
    DashPhase = quint8(DashPhase >> 2);
    if (DashPhase == 0)
        DashPhase = 128;
    DrawFrame();
}

void TCaptureRectForm::EraseFrame() {
    if (!frame.empty())
        updateFrameBand();
    frame.clear();
}

void TCaptureRectForm::DrawFrame() {
    frame.clear();
    DashPattern = DashPhase;
    const auto plot = [this](int x, int y) { PlotDashPixel(x, y); };
    walkLine(StartX, StartY, EndX, StartY, plot);
    walkLine(EndX, StartY, EndX, EndY, plot);
    walkLine(EndX, EndY, StartX, EndY, plot);
    walkLine(StartX, EndY, StartX, StartY, plot);
    if (!frame.empty())
        updateFrameBand();
}

void TCaptureRectForm::PlotDashPixel(int x, int y) {
    DashPattern = quint8(DashPattern << 1);
    if (DashPattern == 0)
        DashPattern = 1;
    frame.push_back({QPoint(x, y), (DashPattern & 0xE0) ? DashRed : DashWhite});
}

// Repaints only a band one pixel either side of the outline, not the whole selection.
void TCaptureRectForm::updateFrameBand() {
    const int left = std::min(StartX, EndX);
    const int right = std::max(StartX, EndX);
    const int top = std::min(StartY, EndY);
    const int bottom = std::max(StartY, EndY);
    // In window units, rounded outwards for the outer edge and inwards for the inner one.
    const auto units = [this](double v) { return v / scale; };
    const QRect outer(QPoint(qFloor(units(left - 1)), qFloor(units(top - 1))),
                      QPoint(qCeil(units(right + 2)) - 1, qCeil(units(bottom + 2)) - 1));
    const QRect inner(QPoint(qCeil(units(left + 1)), qCeil(units(top + 1))),
                      QPoint(qFloor(units(right)) - 1, qFloor(units(bottom)) - 1));
    QRegion band(outer);
    if (inner.isValid())
        band -= QRegion(inner);
    update(band);
}

void TCaptureRectForm::paintEvent(QPaintEvent *event) {
    FormPaint(event->region());
}

QPoint TCaptureRectForm::toPixels(const QPointF &pos) const {
    return QPoint(qFloor(pos.x() * scale + 0.001), qFloor(pos.y() * scale + 0.001));
}

void TCaptureRectForm::mousePressEvent(QMouseEvent *event) {
    FormMouseDown(event->button(), toPixels(event->position()));
}

void TCaptureRectForm::mouseMoveEvent(QMouseEvent *event) {
    FormMouseMove(event->buttons(), toPixels(event->position()));
}

void TCaptureRectForm::mouseReleaseEvent(QMouseEvent *event) {
    FormMouseUp(event->button(), toPixels(event->position()));
}

void TCaptureRectForm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    raise();
    activateWindow();
    // No window manager gives a bypassing window the keyboard; Escape must still reach it.
    grabKeyboard();
}

void TCaptureRectForm::hideEvent(QHideEvent *event) {
    releaseKeyboard();
    QDialog::hideEvent(event);
}
