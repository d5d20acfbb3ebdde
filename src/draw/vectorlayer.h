#pragma once

#include "vectobject.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QVector>

#include <functional>
#include <memory>

class QPainter;
class QIODevice;

// An image layer above (or being) the page image. Layer 0 is the page image.
struct ImageLayer {
    QImage image; // ARGB32_Premultiplied for layers above 0, RGB32 for the page image
    QPoint pos;
    bool visible = true;
};

// The vector layer model: the page image, image layers above it and vector objects
// above everything, with the ordered selection list, undo snapshots, object streams and
// the clipboard. It holds no widget; the view (VectorView) shows it and feeds it input.
//
// Objects are referred to by stable integer handles (never reused while the layer lives);
// handle -1 is the new-object defaults.
class VectorLayer : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultsHandle = -1;

    explicit VectorLayer(QObject *parent = nullptr);
    ~VectorLayer() override;

    // --- objects -----------------------------------------------------------------
    int objectCount() const;
    int handleAt(int drawIndex) const; // drawing order: 0 is drawn first
    int drawIndexOf(int handle) const; // -1 when unknown
    bool isValidHandle(int handle) const;

    // Read access; handle -1 gives the defaults. An unknown handle gives an empty object.
    const VectObject &object(int handle) const;
    // Change one object through `edit`; repaints the union of the old and new areas
    // (nothing to repaint for the defaults). Unknown handles are ignored.
    void updateObject(int handle, const std::function<void(VectObject &)> &edit);

    int addObject(); // a copy of the defaults, appended on top; returns its handle
    int addObject(const VectObject &o);
    void removeObject(int handle);
    void removeAllObjects();
    void bringToFront(int handle); // end of the drawing order
    void sendToBack(int handle);   // start of the drawing order

    // Loads a picture file into the defaults' bitmap; false when it cannot be read.
    bool loadDefaultBitmap(const QString &fileName);

    // --- selection (ordered by the time of selecting) -----------------------------
    int selectedCount() const;
    int selected(int i) const;
    const QVector<int> &selection() const;
    bool isSelected(int handle) const;
    void unselectAll();
    void addSelected(int handle);
    void removeSelected(int handle);
    void selectAll(); // selectable objects only

    // --- hit test -----------------------------------------------------------------
    // The handle of the visible object nearest to `p` (page pixels), -1 when there is
    // none; `distance` receives its distance (0 inside filled shapes).
    int findObjectAt(const QPointF &p, double *distance = nullptr) const;

    // --- image layers ------------------------------------------------------------
    int layerCount() const;
    ImageLayer &layer(int index);
    const ImageLayer &layer(int index) const;
    int addLayer(const QImage &image, const QPoint &pos = QPoint());
    void removeLayer(int index); // never removes layer 0
    void moveLayer(int from, int to);
    int currentLayer() const;
    void setCurrentLayer(int index);
    // Copies `rect` of the current layer into a new layer placed at rect's position;
    // returns the new layer's index.
    int createLayerFromSelection(const QRect &rect);

    QImage &pageImage();
    const QImage &pageImage() const;
    void setPageImage(const QImage &image);
    // Draws every visible object into the page image (flattening).
    void drawObjectsToPageImage(bool antiAlias);

    // --- drawing -----------------------------------------------------------------
    bool antiAlias() const;
    void setAntiAlias(bool on);
    // Paints layers and objects for the part `clip` of the page (page pixels).
    void paint(QPainter &p, const QRect &clip) const;
    // Pixels per millimetre for the rulers' readout (from the screen's physical size).
    double pixelsPerMm() const;
    void setPixelsPerMm(double v);

    // --- paint lock and update block ----------------------------------------------
    void lockPaint();
    void unlockPaint(); // repaints everything when the count drops to 0
    bool isPaintLocked() const;
    void beginUpdate();
    void endUpdate();
    bool isUpdating() const;

    // --- object streams -------------------------------------------------------------
    // The saved block begins with "IEV". Loading replaces every object; a truncated or
    // corrupt block loads nothing, leaves the layer without objects and returns false.
    QByteArray saveObjects() const;
    bool loadObjects(const QByteArray &data);
    bool saveObjects(QIODevice &out) const;
    bool loadObjects(QIODevice &in);

    // --- clipboard ---------------------------------------------------------------
    static const char *clipboardMimeType();
    void copyToClipboard() const;
    void cutToClipboard();
    void pasteFromClipboard(); // pastes at the copied positions, selects what it pasted

    // --- undo --------------------------------------------------------------------
    int undoLimit() const;
    void setUndoLimit(int limit); // 0 or less keeps no snapshot
    bool autoUndo() const;
    void setAutoUndo(bool on);
    void saveUndo(); // snapshot of the objects (when autoUndo and the limit allow)
    bool canUndo() const;
    void undo();

signals:
    void changed(const QRect &dirty); // page pixels; a null rect means everything
    void selectionChanged();
    void objectsChanged(); // any object was added, removed, edited or reordered

private:
    struct Private;
    std::unique_ptr<Private> d;
};
