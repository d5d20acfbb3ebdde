#pragma once

#include "vectorlayer.h"

#include <QImage>
#include <QPen>
#include <QWidget>

// The tool the view applies to the next mouse action.
enum class VectTool {
    None,            // no creation, selection, or other mouse interaction
    ObjectSelection, // select, move and resize objects
    EditPolyline,    // move the points of polylines
    Line,
    Box,
    Ellipse,
    Picture,
    Text,
    Ruler,
    Polyline,
    Angle,
    Memo,
    LineLabel,
};

// The kind of object a creation tool makes (vkNone for the others).
VectKind vectToolKind(VectTool tool);

// Shows a VectorLayer (page image, image layers, objects) with the selection's grips, and
// turns mouse and keyboard input into layer edits for the current tool. Repaints only what
// the layer reports as changed.
class VectorView : public QWidget {
    Q_OBJECT
  public:
    explicit VectorView(QWidget *parent = nullptr);
    ~VectorView() override;

    VectorLayer *layer() const { return m_layer; }

    VectTool tool() const { return m_tool; }
    void setTool(VectTool tool);
    // A press and release at the same point creates no object.
    bool clickCreatesNothing() const { return m_clickCreatesNothing; }
    void setClickCreatesNothing(bool on) { m_clickCreatesNothing = on; }

    // Selection grips: half-size, pen and brush, or a picture drawn centred on each grip.
    int gripSize() const { return m_gripSize; }
    void setGripSize(int halfSize);
    void setGripPen(const QPen &pen) { m_gripPen = pen; }
    void setGripBrush(const QBrush &brush) { m_gripBrush = brush; }
    void setGripImage(const QImage &image);

    // True while a mouse button is held on the view.
    bool isMouseButtonDown() const { return m_buttonsDown != Qt::NoButton; }

  signals:
    void selectionChanged();
    void newObject(int handle);
    void afterDrawObject(int handle, const QRect &rect);
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y);
    void mouseMove(Qt::KeyboardModifiers mods, int x, int y);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y);
    void keyUp(int key, Qt::KeyboardModifiers mods);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

    // Page area covered by the grips of `handle` (for repaints).
    QRect gripArea(int handle) const;
    void paintGrips(QPainter &p, const QRect &clip) const;
    QVector<QPoint> gripPoints(int handle) const;

  private:
    void layerChanged(const QRect &dirty);
    void repaintSelectionGrips();

    VectorLayer *m_layer;
    VectTool m_tool = VectTool::None;
    bool m_clickCreatesNothing = true;
    int m_gripSize = 7;
    QPen m_gripPen;
    QBrush m_gripBrush;
    QImage m_gripImage;
    Qt::MouseButtons m_buttonsDown = Qt::NoButton;
    QVector<int> m_shownSelection;
};
