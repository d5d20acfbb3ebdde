#pragma once

#include "swchangetype.h"
#include "toolbarplacement.h"

#include <QMessageBox>

#include <QStringList>
#include <QWidget>

#include <functional>

class BrushEngine;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class QToolButton;
class TAppInstances;
class TAutoParkWatch;
class TASGScreenCapture;
class TfrmSlatewiseDraw;
class TkxDrawPanel;
class TColorPalette;
class TDocumentBinding;
class TDocumentCommands;
class TDocumentDialogs;
class TkxPanel;
class TkxPropertyPanel;
class TLayoutCommands;
class TPagesPanelController;
class TPropertyBinding;
class TPropertyDispatch;
class TPropertyHandlers;
class TToolbarPropertyHost;
class TSWDocument;
class TSWPage;
class TSwToolBar;
class TWindowDrag;

// The program's main window: the small always-on-top toolbar with its header, bars and
// property panel. This class holds the window's parts and its own behaviour (start, stop,
// dragging, parking below the screen, the tray icon); the bars and menus are built in
// frmslatewisemainui.cpp, the command handlers live in frmslatewisemainhandlers.cpp.
class TfrmSlatewiseMain : public QWidget {
    Q_OBJECT
  public:
    // `arguments` is the command line without the program path. `instances`, when given,
    // delivers the command lines of later starts.
    explicit TfrmSlatewiseMain(const QStringList &arguments = {}, TAppInstances *instances = nullptr,
                               QWidget *parent = nullptr);
    ~TfrmSlatewiseMain() override;

    // --- routines of start and stop
    void FormCreate();
    void FormShow();
    void FormCloseQuery(bool &CanClose);
    void FormDestroy();
    void UpdateCaption();
    void RegisterFileTypes();
    void HideExternalPanel();
    void ShowExternalPanel();
    void CreateDocument();
    void CreatePropertyBindings();
    void FreePropertyBindings();
    void FreeDocument();

    // --- the document (frmslatewisemaindocument.cpp): forwards to DocumentCommands and
    // DocumentBinding (src/lesson)
    void OpenDocumentFile(const QString &fileName);
    bool SaveDocumentAs(const QString &FileName);
    QMessageBox::StandardButton AskSave();
    void StoreCurrentPage();
    void DocumentChanged(TSWDocument *Sender, TSWChangeType ChangeType);
    void ApplyPageBackground();
    void ApplyPage();
    void PagesPanelPageChanged(TSWPage *Page);
    void PagesPanelRefresh();

    // --- placement
    void BringToolbarToFront();
    void SlideToolbarAway();
    void RestoreToolbarPosition();
    // The top of a toolbar parked below the screen.
    int ParkedTop() const;
    const TToolbarParking &Parking() const { return parking; }

    // --- working modes (workingmodes.cpp, autohide.cpp)
    // The overlay's draw panel; leaving Mouse mode brings the overlay up over a fresh
    // picture of the desktop.
    TkxDrawPanel *GetDrawPanel();
    void ShowPropertiesFor(bool HasSelection, quint8 Kind);
    void UpdatePropertyPanel(bool Apply, bool Show, int Object, quint8 Kind);
    void VectSelectionChanged();
    void OnVectNew(int Object);
    void FitNewPicture(int Object);
    void OnVectPopupMenu(int X, int Y);
    void ReapplyQuickPenSize();
    void RefreshLineDefaults();
    void ShowTrashWhileEditing();
    void HideTrash();
    void pnlDrawMouseDown(Qt::MouseButton Button, int X, int Y);
    void pnlDrawMouseMove(int X, int Y);
    void pnlDrawMouseUp(Qt::MouseButton Button, int X, int Y);
    // Ends the automatic moving: the toolbar back, the trash closed.
    void EndAutoHide();
    // The kind of the object tool that is down (used when nothing is selected); 0 for the
    // other tools.
    quint8 ToolKind() const;
    // The binding that shows objects of `Kind`; kind 8 is the polygon binding when
    // `Object` (or the new-object defaults for -1) is closed. Null for kind 0.
    TPropertyBinding *BindingFor(quint8 Kind, int Object) const;
    // Move, or Guma, which works as Move.
    bool MoveToolDown() const;
    // The program-wide paint engine, made on first use.
    static BrushEngine *PaintEngine();

    TfrmSlatewiseDraw *frmDraw = nullptr;
    TkxDrawPanel *pnlDraw = nullptr;
    TASGScreenCapture *zovScreenCapture = nullptr;
    TSWDocument *Document = nullptr;
    // Made by CreateDocument; the pages panel plugs in with DocumentBinding->SetPagesPanel.
    TDocumentBinding *DocumentBinding = nullptr;
    TDocumentCommands *DocumentCommands = nullptr;
    TDocumentDialogs *DocumentDialogs = nullptr;
    // The pages panel's life and placement; the panel itself is made on first use.
    TPagesPanelController *PagesPanel = nullptr;
    // The property panel's content, and the property objects with their dispatch (made by
    // CreatePropertyBindings, freed by FreePropertyBindings).
    TkxPropertyPanel *layPropertiesPanel = nullptr;
    TToolbarPropertyHost *PropertyHost = nullptr;
    TPropertyDispatch *PropertyDispatch = nullptr;
    TLayoutCommands *LayoutCommands = nullptr;
    TPropertyHandlers *PropertyHandlers = nullptr;
    QTimer *tmrHideSelf = nullptr;
    QTimer *tmrWasUnselectedObjects = nullptr;
    // 0 idle, 1 armed by a left press on the overlay, 2 toolbar moved away for the drag.
    int AutoHideState = 0;
    // Chooses a picture file for the Image tool; the open-picture dialog unless replaced.
    std::function<QString()> OpenPictureDialog;
    // The quick pen group of the property panel (radio group 40, Tag 2, 4 and 8).
    QWidget *grpDrawQuickPen = nullptr;
    TColorPalette *mbcpPaintColor = nullptr;
    QAction *btnDrawQuickPenSize1 = nullptr;
    QAction *btnDrawQuickPenSize2 = nullptr;
    QAction *btnDrawQuickPenSize3 = nullptr;

    // --- bars
    void UpdateModeBars(bool HasSelection);
    // Sets a button down and runs its click handler, as a user's click would.
    void PressButton(QAction *button);
    TSwToolBar *Bar(const QString &lookupName) const;
    QList<TSwToolBar *> Bars() const { return bars; }
    QList<QActionGroup *> RadioGroups() const { return radioGroups; }

    QString CurrentLayoutName;
    int GrabTop = 0;

    // Window parts.
    TkxPanel *pnlFrame = nullptr;
    TkxPanel *pnlHeader = nullptr;
    TkxPanel *shpHeaderLine1 = nullptr;
    TkxPanel *shpHeaderLine2 = nullptr;
    QLabel *lblCaption = nullptr;
    QToolButton *btnAbout = nullptr;
    QToolButton *btnSettings = nullptr;
    QToolButton *btnClose = nullptr;
    QLabel *imgGripBitmap = nullptr;
    QWidget *bdcMainMenu = nullptr;
    QWidget *bdcPenEraser = nullptr;
    QWidget *bdcObjectTools = nullptr;
    QWidget *bdcObjects = nullptr;
    TkxPanel *pnlShadow = nullptr;
    TkxPanel *shpDivider1 = nullptr;
    TkxPanel *shpDivider2 = nullptr;
    TkxPanel *pnlProperties = nullptr;

    TSwToolBar *barTools = nullptr;
    TSwToolBar *barObjects = nullptr;
    TSwToolBar *barObjectToolsAlignAndResize = nullptr;
    TSwToolBar *barPenEraser = nullptr;
    TSwToolBar *barObjectTools = nullptr;

    // Buttons: the main bar.
    QAction *btnMouse = nullptr;
    QAction *btnPenEraser = nullptr;
    QAction *btnObjects = nullptr;
    QAction *btnSelect = nullptr;
    QAction *btnRemoveAllObjects = nullptr;
    QAction *btnLoad = nullptr;
    QAction *btnSave = nullptr;
    QAction *btnInteractivePage = nullptr;
    QAction *btnKeyboard = nullptr;
    QAction *btnCapture = nullptr;
    QAction *btnUndo = nullptr;
    // Shape tools.
    QAction *btnRectangle = nullptr;
    QAction *btnEllipse = nullptr;
    QAction *btnPolygon = nullptr;
    QAction *btnText = nullptr;
    QAction *btnMemo = nullptr;
    QAction *btnQuickMove = nullptr;
    QAction *btnLine = nullptr;
    QAction *btnPolyline = nullptr;
    QAction *btnAngle = nullptr;
    QAction *btnLineLabel = nullptr;
    QAction *btnRuler = nullptr;
    QAction *btnInsertBitmap = nullptr;
    // Pen and eraser.
    QAction *btnEraser = nullptr;
    QAction *btnTemporaryPaint = nullptr;
    QAction *btnPen = nullptr;
    QAction *btnHighlighter = nullptr;
    // Shape manipulation.
    QAction *btnVectObjectLocked = nullptr;
    QAction *btnVectObjectLockedResizing = nullptr;
    QAction *btnVectObjectLockedMoving = nullptr;
    QAction *btnVectSoftShadowEnabled = nullptr;
    QAction *btnSendToBack = nullptr;
    QAction *btnBringToFront = nullptr;
    QAction *btnRemoveObject = nullptr;
    QAction *btnResizeHorToBigger = nullptr;
    QAction *btnResizeHorToSmall = nullptr;
    QAction *btnResizeVertToBigger = nullptr;
    QAction *btnResizeVertToSmaller = nullptr;
    QAction *btnResizeTo100 = nullptr;
    QAction *btnSpaceHorizontally = nullptr;
    QAction *btnSpaceVertically = nullptr;
    QAction *btnAlignTop = nullptr;
    QAction *btnAlignLeft = nullptr;
    QAction *btnAlignRight = nullptr;
    QAction *btnAlignBottom = nullptr;
    QAction *btnAlignCenterHor = nullptr;
    QAction *btnAlignCenterVert = nullptr;
    QAction *btnCopyToClipboard = nullptr;
    QAction *btnCutToClipboard = nullptr;
    QAction *btnPasteFromClipboard = nullptr;

    QMenu *popDraw = nullptr;
    QMenu *mnuAlignAndDistribute = nullptr;
    QMenu *mnuResize = nullptr;
    QMenu *popTray = nullptr;
    QAction *mnuTrayHideShow = nullptr;
    QAction *Close1 = nullptr;
    QSystemTrayIcon *JvTrayIcon = nullptr;

    QTimer *tmrHideSplash = nullptr;
    QTimer *tmrActivateTaskBar = nullptr;

  signals:
    void openDocumentRequested(const QString &fileName);

  public slots:
    // Start and stop.
    void tmrActivateTaskBarTimer();
    void tmrHideSplashTimer();
    void JvAppInstancesCmdLineReceived(const QStringList &arguments, const QString &workingFolder);
    // Header, tray, keyboard, About.
    void btnCloseClick();
    void Close1Click();
    void mnuTrayHideShowClick();
    void JvTrayIconDblClick();
    void btnKeyboardClick();
    void btnAboutClick();
    // Working modes and tools.
    void btnMouseClick();
    void btnPenEraserClick();
    void btnObjectsClick();
    void btnSelectClick();
    void btnInteractivePageClick();
    void btnPenClick();
    void btnHighlighterClick();
    void btnQuickMoveClick();
    void btnRectangleClick();
    void btnEllipseClick();
    void btnPolygonClick();
    void btnTextClick();
    void btnMemoClick();
    void btnLineClick();
    void btnPolylineClick();
    void btnAngleClick();
    void btnLineLabelClick();
    void btnRulerClick();
    void btnInsertBitmapClick();
    void btnTemporaryPaintClick();
    void btnUndoClick();
    void btnDrawQuickPenSizeClick();
    void mbcpPaintColorClick();
    void tmrHideSelfTimer();
    void tmrWasUnselectedObjectsTimer();
    // Documents and capture.
    void btnRemoveAllObjectsClick();
    void btnLoadClick();
    void btnSaveClick();
    void btnCaptureClick();
    // Arrange and edit.
    void btnVectObjectLockedClick();
    void btnVectObjectLockedResizingClick();
    void btnVectObjectLockedMovingClick();
    void btnVectSoftShadowEnabledClick();
    void btnSendToBackClick();
    void btnBringToFrontClick();
    void btnRemoveObjectClick();
    void btnResizeHorToBiggerClick();
    void btnResizeHorToSmallClick();
    void btnResizeVertToBiggerClick();
    void btnResizeVertToSmallerClick();
    void btnResizeTo100Click();
    void btnSpaceHorizontallyClick();
    void btnSpaceVerticallyClick();
    void btnAlignTopClick();
    void btnAlignLeftClick();
    void btnAlignRightClick();
    void btnAlignBottomClick();
    void btnAlignCenterHorClick();
    void btnAlignCenterVertClick();
    void btnCopyToClipboardClick();
    void btnCutToClipboardClick();
    void btnPasteFromClipboardClick();
    void popDrawPopup();

  protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    // frmslatewisemainui.cpp
    void BuildWindow();
    void BuildButtons();
    void BuildBars();
    void BuildMenus();
    void BuildTray();
    void LayoutWindow();
    QTimer *MakeOneShotTimer(const char *name, int interval, void (TfrmSlatewiseMain::*slot)());
    // workingmodes.cpp
    void CreateWorkingModeParts();
    void CreateOverlay();
    void ShowOverlay();
    QString RunOpenPictureDialog();

    QStringList commandLine;
    TToolbarParking parking;
    // The automatic moving parked the toolbar (it was on screen at the time).
    bool autoParked = false;
    TAutoParkWatch *parkWatch = nullptr;
    bool overlayComing = false; // ShowOverlay is at work
    bool shownOnce = false;
    bool destroyed = false;
    TWindowDrag *headerDrag = nullptr;
    QList<TSwToolBar *> bars;
    QList<QActionGroup *> radioGroups;
};
