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
    // Every change of the objects (edits, additions, removals, order) is part of an undo
    // step: of the open step (beginStep/endStep, update blocks), or else one of its own.
    void removeObject(int handle);
    // Each of these is an undo step of its own (or part of the open step).
    void removeSelectedObjects();  // last selected first
    void removeAllObjects();       // nothing (no step) when there are no objects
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
    // Draws every visible object into `target` (page pixels).
    void drawObjectsTo(QImage &target, bool antiAlias) const;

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
    // An update block groups changes: they form one undo step (see beginStep), and
    // objectsChanged() is sent once when the outermost block ends.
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
    // The payload is an object stream of the selected objects in selection order. Nothing
    // happens without a selection, without a QGuiApplication, or (paste) when the clipboard
    // holds no readable shapes.
    static const char *clipboardMimeType();
    void copyToClipboard() const;
    void cutToClipboard(); // one undo step
    // Unselects first, pastes at the copied positions, selects what it pasted; one undo step.
    void pasteFromClipboard();

    // --- undo and redo ---------------------------------------------------------------
    // The layer decides the undo steps itself, so callers need nothing special: every
    // change of the objects goes through one entry point that, at the first change of a
    // step, records a snapshot of the objects as they were. All changes between the
    // outermost beginStep() and its endStep() are one step; a step without changes leaves
    // no trace. Changes outside any step made while one event is handled (a caller's own
    // loop over the selection) are one step, which ends when the event loop gets control
    // back or a step begins (without an application object: each such change is a step).
    // A snapshot shares the objects (pictures included) and copies one only when it is
    // edited afterwards.
    int undoLimit() const;
    void setUndoLimit(int limit); // 0 or less keeps no snapshot
    bool autoUndo() const;
    void setAutoUndo(bool on);
    // Steps nest. Consecutive outermost steps with the same non-zero `mergeKey` and nothing
    // in between (no other change, selection change, undo or redo) are one step, so that
    // a run of arrow-key nudges is undone at once.
    void beginStep(int mergeKey = 0);
    void endStep();
    bool isInStep() const;
    // Holds a step open for its lifetime.
    class Step {
      public:
        explicit Step(VectorLayer *layer, int mergeKey = 0) : m_layer(layer) { m_layer->beginStep(mergeKey); }
        ~Step() { m_layer->endStep(); }
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

      private:
        VectorLayer *m_layer;
    };
    // Changes made inside this block record nothing (the history stays as it was): for
    // putting back objects that were only moved aside, as painting does.
    void beginUntracked();
    void endUntracked();
    // Starts a step now (snapshot of the objects as they are): the changes that follow,
    // layer commands and a caller's step included, belong to it until that step ends, the
    // next undo or redo, or the event loop gets control back.
    void saveUndo();
    // Counts every snapshot taken, so a caller can tell whether another step came in
    // between two moments.
    quint64 stepSerial() const;
    // Makes the changes that follow part of the latest step (when it is still the latest,
    // that is when stepSerial() is still `serial`); else they form their own steps.
    bool amendStep(quint64 serial);
    bool canUndo() const;
    int undoCount() const;
    bool canRedo() const;
    int redoCount() const;
    void clearUndo(); // both histories, e.g. when another page's objects are loaded
    // Restores the latest snapshot: objects, drawing order and handles; the state it
    // replaces becomes redoable. Selected objects that no longer exist leave the selection.
    void undo();
    // Restores the state of the latest undo; any new change drops what can be redone.
    void redo();

    // --- sharing objects --------------------------------------------------------------
    // Replaces this layer's objects by those of `other`, sharing their data (no copy, no
    // picture decoded again) and keeping their handles. Records no undo step.
    void shareObjectsFrom(const VectorLayer &other);

  signals:
    void changed(const QRect &dirty); // page pixels; a null rect means everything
    void selectionChanged();
    void objectsChanged(); // any object was added, removed, edited or reordered
    void historyChanged(); // what can be undone or redone changed

  private:
    struct Private;
    std::unique_ptr<Private> d;
};
