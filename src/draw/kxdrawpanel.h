#pragma once

#include "brushengine.h"
#include "kxpanel.h"
#include "swcolor.h"
#include "vectorview.h"

#include <QImage>
#include <QRect>

#include <functional>

class QTimer;

enum TkxOperationMode : quint8 {
    dpomMouse = 0,  // the desktop is used; no drawing input
    dpomDraw = 1,   // freehand painting on a paint layer
    dpomVect = 2,   // new objects with the current object tool
    dpomDesign = 3, // selecting, moving and resizing objects
};

// The drawing surface: hosts the vector layer view, applies style values to the selection,
// offers the object tools, the arrange and clipboard commands and the page-background
// operations, runs freehand painting, and reports to its owner through the On* slots.
class TkxDrawPanel : public TkxPanel {
    Q_OBJECT
  public:
    explicit TkxDrawPanel(QWidget *parent = nullptr);
    ~TkxDrawPanel() override;

    // The visible vector layer and the hidden store used while painting.
    VectorView *IEVect = nullptr;
    VectorView *ClipboardIEVect = nullptr;
    // Cuts finished strokes into a layer of their own after a pause.
    QTimer *PaintTimerToCreateObject = nullptr;
    // 1 while strokes wait on the paint layer to be committed, else 0.
    int PaintTimerTag = 0;

    // --- event slots (called only when assigned) -----------------------------------
    std::function<void(TkxDrawPanel *)> OnOperationModeChanged;
    std::function<void(TkxDrawPanel *, int x, int y)> OnPopupMenu;
    std::function<void(TkxDrawPanel *, int handle, const QRect &rect)> OnVectAfterDrawObject;
    std::function<void(TkxDrawPanel *, int handle)> OnVectNew;
    std::function<void(TkxDrawPanel *)> OnVectSelect;
    std::function<void(TkxDrawPanel *, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnMouseDown;
    std::function<void(TkxDrawPanel *, Qt::KeyboardModifiers, int x, int y)> OnMouseMove;
    std::function<void(TkxDrawPanel *, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnMouseUp;

    // --- published properties ---------------------------------------------------------
    bool DrawAntiAlias() const;
    void SetDrawAntiAlias(bool on);
    TkxOperationMode OperationMode() const { return m_operationMode; }
    void SetOperationMode(TkxOperationMode value);
    int UndoLimit() const;
    void SetUndoLimit(int limit);
    bool UseForFullScreen = false;
    bool InteractivePage = false;
    bool TemporaryPaint = false;

    VectorLayer *layer() const { return IEVect->layer(); }

    // --- mode and state -----------------------------------------------------------
    bool IsPainting() const;
    void FocusVect();
    void StopInteraction();
    void BeginSelectUpdate();
    void EndSelectUpdate();

    // --- object tools -------------------------------------------------------------
    void StartObjectTool(VectTool tool);
    void NewLine() { StartObjectTool(VectTool::Line); }
    void NewBox() { StartObjectTool(VectTool::Box); }
    void NewEllipse() { StartObjectTool(VectTool::Ellipse); }
    void NewPicture() { StartObjectTool(VectTool::Picture); }
    void NewText();
    void NewPolyline();
    void NewPolygon();
    void NewRuler() { StartObjectTool(VectTool::Ruler); }
    void NewAngle() { StartObjectTool(VectTool::Angle); }
    void NewMemo() { StartObjectTool(VectTool::Memo); }
    void NewLineLabel() { StartObjectTool(VectTool::LineLabel); }
    void SelectObjects() { StartObjectTool(VectTool::ObjectSelection); }
    void EditPolyline() { StartObjectTool(VectTool::EditPolyline); }

    // --- style setters: every selected object in selection order, then the defaults --
    void SetSelPenColor(SwColor color);
    void SetSelPenStyle(int style);
    void SetSelPenWidth(int width);
    void SetSelTransparency(int value);
    void SetSelBrushColor(SwColor color);
    void SetSelBrushStyle(int style);
    void SetSelBeginShape(int shape);
    void SetSelEndShape(int shape);
    void SetSelBitmapBorder(bool on);
    void SetSelBoxHighlight(bool on);
    void SetSelFontLocked(bool on);
    void SetSelLabelBrushColor(SwColor color);
    void SetSelLabelBrushStyle(int style);
    void SetSelLabelPosition(int position);
    void SetSelFontAngle(int degrees);
    void SetSelFontHeight(int height);
    void SetSelFontName(const QString &name);
    void SetSelFontStyles(int styles);
    void SetSelText(const QString &text);
    // The shadow setters change the record without repainting; call RefreshVect after them.
    void SetSelShadowRadius(int radius);
    void SetSelShadowOffsetX(int x);
    void SetSelShadowOffsetY(int y);
    int GetSelFontStyles() const;
    void RefreshVect();

    // --- editing and clipboard --------------------------------------------------------
    void RemoveSelectedObjects();
    void ClearObjects();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void Undo();
    // Puts back what the latest Undo took away (while painting: the stroke group); any new
    // change makes what was undone final.
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    void MoveSelLeft(int step);
    void MoveSelRight(int step);
    void MoveSelUp(int step);
    void MoveSelDown(int step);
    void SetObjectsLocked(bool lock);

    // --- arrange ------------------------------------------------------------------
    void AlignTop();
    void AlignLeft();
    void AlignBottom();
    void AlignRight();
    void AlignCenterVert();
    void AlignCenterHor();
    void ResizeHorToBiggest();
    void ResizeHorToSmallest();
    void ResizeVertToBiggest();
    void ResizeVertToSmallest();
    void ResizeToPictureSize();
    void SpaceHorizontally();
    void SpaceVertically();
    void BringToFront();
    void SendToBack();

    // --- page image ---------------------------------------------------------------
    void SetBackgroundBitmap(const QImage &bitmap);
    void SetBackgroundColor(SwColor color);
    void SetBackgroundPicture(const QImage &graphic, int mode);
    void CaptureDesktopBackground(bool force);

    // --- freehand painting ---------------------------------------------------------------
    void BeginPainting();
    void EndPainting();
    void CommitStroke();
    void PaintTimerToCreateObjectTimer();
    void ExtendStrokeBounds(const QRect &rect);
    void ResetStrokeBounds();
    void DropTemporaryStroke();
    QRect StrokeBounds() const {
        return QRect(QPoint(m_strokeLeft, m_strokeTop), QPoint(m_strokeRight, m_strokeBottom));
    }
    int TemporaryStrokeLayer() const { return m_temporaryStrokeLayer; }
    // The program-wide paint engine; the panel paints with it while in dpomDraw.
    void SetPaintEngine(BrushEngine *engine);
    BrushEngine *PaintEngine() const { return m_engine; }
    bool EngineIdle() const { return m_engineIdle; }

    // --- input handlers (the view's events) ----------------------------------------
    void IEVectNewObject(int handle);
    void IEVectSelectObject();
    void IEVectMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y);
    void IEVectMouseMove(Qt::KeyboardModifiers mods, int x, int y);
    void IEVectMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y);
    void IEVectKeyDown(int key, Qt::KeyboardModifiers mods);
    // A gallery thumbnail dropped at (x, y): a picture object of the file's own size.
    bool IEVectDragOver() const;
    void IEVectDragDrop(const QString &fileName, int x, int y);

    bool isBusy() const { return m_busy; }

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    template <typename F> void forSelection(F f);
    template <typename F> void setSel(F f);
    void beginStroke(const QPoint &pos);
    void continueStroke(const QPoint &pos);
    void stopRunningStroke();
    void engineStarted();
    void engineFinished();
    void reapplyObjectsLock();

    TkxOperationMode m_operationMode = dpomMouse;
    bool m_busy = false;
    bool m_selectNotificationsSuppressed = false;
    int m_temporaryStrokeLayer = -1;
    int m_strokeLeft = 0, m_strokeTop = 0, m_strokeRight = 0, m_strokeBottom = 0;
    BrushEngine *m_engine = nullptr;
    bool m_engineIdle = true;
    bool m_objectsLocked = false;
    QVector<ImageLayer> m_undoneStrokes; // stroke groups taken by Undo while painting
};
