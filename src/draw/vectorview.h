#pragma once

#include "vectorlayer.h"

#include <QHash>
#include <QImage>
#include <QPen>
#include <QWidget>

class QMimeData;
class VectTextEditor;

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
//
// Creation: a drag draws lines, boxes, ellipses, rulers, lines with label, pictures (the
// defaults' bitmap), text boxes and memos; polylines and polygons take a click per point and
// end with a double click or a click on the first point; an angle is a drag from its vertex
// along the first arm, then a click at the end of the second arm. Escape drops the object in
// progress. A finished object is announced with newObject() after mouseUp(), then selected
// alone; text boxes and memos then open the in-place text editor.
//
// Object selection: a click selects, Ctrl or Shift+click adds or removes, a drag on empty
// page selects by a rubber band, a drag on a selected object moves the selection, a grip
// resizes; a double click edits a text. EditPolyline moves the points of polylines and
// angles. Every mouse edit, from press to release, is one undo step.
class VectorView : public QWidget {
    Q_OBJECT
  public:
    explicit VectorView(QWidget *parent = nullptr);
    ~VectorView() override;

    // The drag-and-drop type of a gallery picture: the file path, UTF-8.
    static const char *imagePathMimeType();

    VectorLayer *layer() const { return m_layer; }

    VectTool tool() const { return m_tool; }
    // Changing the tool ends what the mouse is doing: an object in progress is dropped and
    // an open text editor commits.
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
    // True while an object is being drawn (a drag, polyline clicks or the angle's second arm).
    bool isCreating() const;
    // Drops the object in progress, if any.
    void cancelCreation();

    // The topmost visible, selectable object within the pick distance of `p`, or -1.
    int selectableObjectAt(const QPoint &p) const;

    // Opens the in-place text editor on a text box, memo or line with label.
    void editText(int handle);
    // The open text editor (a QLineEdit or QPlainTextEdit), or null.
    QWidget *textEditor() const;
    // Commits an open text editor.
    void finishTextEdit();

  signals:
    void selectionChanged();
    void newObject(int handle);
    // An object was painted; `rect` is its box on the page.
    void afterDrawObject(int handle, const QRect &rect);
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y);
    void mouseMove(Qt::KeyboardModifiers mods, int x, int y);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y);
    void keyUp(int key, Qt::KeyboardModifiers mods);
    // A gallery picture is dragged over (x, y); the receiver sets `accept`. Nothing
    // connected refuses it.
    void dragOver(int x, int y, bool &accept);
    // A gallery picture was dropped at (x, y).
    void dragDrop(const QString &fileName, int x, int y);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    // Page area covered by the grips of `handle` (for repaints).
    QRect gripArea(int handle) const;
    void paintGrips(QPainter &p, const QRect &clip) const;
    QVector<QPoint> gripPoints(int handle) const;

  private:
    // What a held (or, for polylines and angles, released) mouse is doing.
    enum class Op { None, Create, PolyClicks, AngleArm, Move, Resize, MovePoint, Band };

    void layerChanged(const QRect &dirty);
    void repaintSelectionGrips();
    void paintRegion(QPainter &p, const QRect &clip);
    bool acceptsDrag(const QMimeData *mime, const QPoint &pos);

    // Creation.
    void beginCreate(const QPoint &pos, Qt::KeyboardModifiers mods);
    void updatePreview(const VectObject &o);
    void clearPreview();
    void polyClick(const QPoint &pos);
    bool finishCreation(); // true when an object was made (emits, selects)
    QVector<QPointF> polyPoints(bool withFloating) const;
    void refreshPointsPreview();

    // Selection tool and point editing.
    void selectPress(const QPoint &pos, Qt::KeyboardModifiers mods);
    void pointPress(const QPoint &pos);
    void dragTo(const QPoint &pos, Qt::KeyboardModifiers mods);
    void finishBand();
    void setBand(const QRect &band);
    void updateHoverCursor(const QPoint &pos);
    // Makes `handle` the only selected object with one selection notification.
    void selectAlone(int handle);
    void beginSelectionBatch();
    void endSelectionBatch();
    void pressAction(const QPoint &pos, Qt::KeyboardModifiers mods);
    void beginMouseStep();
    void endMouseStep();

    VectorLayer *m_layer;
    VectTextEditor *m_textEditor;
    VectTool m_tool = VectTool::None;
    bool m_clickCreatesNothing = true;
    int m_gripSize = 7;
    QPen m_gripPen;
    QBrush m_gripBrush;
    QImage m_gripImage;
    Qt::MouseButtons m_buttonsDown = Qt::NoButton;
    QVector<QRect> m_shownGripAreas; // where grips were last painted
    int m_selectionBatch = 0;
    bool m_selectionPending = false;

    Op m_op = Op::None;
    QPoint m_pressPos;
    QPoint m_lastPos;
    bool m_dragged = false;                             // the held mouse has moved since the press
    QHash<int, Qt::KeyboardModifiers> m_pressModifiers; // per held key, taken at its press
    bool m_mouseStepOpen = false;                       // a drag's edits are one undo step, press to release
    bool m_finishOnRelease = false;                     // the release ends the polyline or angle
    bool m_selectAloneOnRelease = false;
    int m_pressedHandle = -1; // object under the press of the selection tool
    int m_editTextOnRelease = -1;
    int m_editHandle = -1;      // object being resized or whose point moves
    int m_editIndex = -1;       // grip or point index
    VectObject m_editOrig;      // that object as it was at the press
    QVector<int> m_moveHandles; // selected movable objects and where they started
    QVector<QPoint> m_moveOrigins;
    QVector<QPointF> m_polyPoints; // fixed points of a polyline or angle in progress
    QPoint m_floating;             // the point following the mouse
    QRect m_band;

    bool m_previewShown = false;
    VectObject m_preview;
    QRect m_previewArea;
};
