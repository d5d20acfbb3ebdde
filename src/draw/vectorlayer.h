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
    QVector<int> handles() const; // in drawing order

    // Read access; handle -1 gives the defaults. An unknown handle gives an empty object.
    // The reference is valid until the next change of the objects.
    const VectObject &object(int handle) const;
    // Change one object through `edit`; repaints the union of the old and new areas
    // (nothing to repaint for the defaults). Unknown handles are ignored. Afterwards the
    // values are brought into the stored limits (VectObjectStream::keepInLimits: FontName
    // cut to 31 characters, Transparency kept in 0..255 and so on); a new `bitmap`
    // without new `bitmapEncoded` bytes drops the old bytes. An object that is no longer
    // selectable leaves the selection.
    void updateObject(int handle, const std::function<void(VectObject &)> &edit);

    int addObject(); // a copy of the defaults, appended on top; returns its handle
    int addObject(const VectObject &o);
    // Removals take an undo snapshot first unless an update block is open. To make one
    // undo step of several removals: saveUndo(), beginUpdate(), removals, endUpdate().
    void removeObject(int handle);
    void removeSelectedObjects();  // one undo step, last selected first
    void removeAllObjects();       // nothing (no snapshot) when there are no objects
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
    // none; `distance` receives its distance (0 inside filled shapes; infinity when none).
    // Of objects at the same distance the one drawn last wins.
    int findObjectAt(const QPointF &p, double *distance = nullptr) const;

    // --- image layers ------------------------------------------------------------
    int layerCount() const;
    ImageLayer &layer(int index);
    const ImageLayer &layer(int index) const;
    // Appends on top (converted to ARGB32_Premultiplied); the current layer stays.
    int addLayer(const QImage &image, const QPoint &pos = QPoint());
    void removeLayer(int index);      // never removes layer 0
    void moveLayer(int from, int to); // among layers 1..; the current layer follows its layer
    int currentLayer() const;
    void setCurrentLayer(int index);
    // Copies `rect` (page pixels) of the current layer, cut to that layer, into a new layer
    // on top placed at the copied part's position; returns the new layer's index, or -1
    // (no layer) when the rectangle misses the current layer.
    int createLayerFromSelection(const QRect &rect);

    QImage &pageImage();
    const QImage &pageImage() const;
    void setPageImage(const QImage &image); // kept as RGB32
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
    // While the paint lock is held no changed() is sent; dropping it to 0 sends one
    // changed() with a null rect.
    void lockPaint();
    void unlockPaint(); // repaints everything when the count drops to 0
    bool isPaintLocked() const;
    // An update block groups changes: removals and pastes inside it take no undo snapshot,
    // and objectsChanged() is sent once when the outermost block ends.
    void beginUpdate();
    void endUpdate();
    bool isUpdating() const;

    // --- object streams -------------------------------------------------------------
    // The saved block begins with "IEV" (layout in vectstream.h). Saving encodes each
    // picture once and keeps the bytes. Loading replaces every object (new handles, empty
    // selection, no undo snapshot); a truncated or corrupt block loads nothing, leaves
    // the layer without objects and returns false.
    QByteArray saveObjects() const;
    bool loadObjects(const QByteArray &data);
    bool saveObjects(QIODevice &out) const;
    bool loadObjects(QIODevice &in);

    // --- clipboard ---------------------------------------------------------------
    // The payload is an object stream of the selected objects in drawing order. Nothing
    // happens without a selection, without a QGuiApplication, or (paste) when the clipboard
    // holds no readable shapes.
    static const char *clipboardMimeType();
    void copyToClipboard() const;
    void cutToClipboard(); // one undo step
    // Unselects first, pastes at the copied positions, selects what it pasted; one undo step.
    void pasteFromClipboard();

    // --- undo --------------------------------------------------------------------
    int undoLimit() const;
    void setUndoLimit(int limit); // 0 or less keeps no snapshot
    bool autoUndo() const;
    void setAutoUndo(bool on);
    // Snapshot of the objects and their drawing order (when autoUndo is on and the limit
    // is above 0); the oldest snapshot goes when there are more than undoLimit().
    // Pictures are shared with the snapshot, not copied.
    void saveUndo();
    bool canUndo() const;
    int undoCount() const;
    void clearUndo(); // e.g. when another page's objects are loaded
    // Restores the latest snapshot: objects, drawing order and handles. Selected objects
    // that no longer exist leave the selection.
    void undo();

  signals:
    void changed(const QRect &dirty); // page pixels; a null rect means everything
    void selectionChanged();
    void objectsChanged(); // any object was added, removed, edited or reordered

  private:
    struct Private;
    std::unique_ptr<Private> d;
};
