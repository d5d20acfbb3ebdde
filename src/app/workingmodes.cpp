// The toolbar's working modes: the overlay brought up over a fresh desktop picture, the mode
// and tool buttons, and how the bars and the property panel follow the selection.
#include "busy.h"
#include "busyscope.h"
#include "capturecommand.h"
#include "frmslatewisedraw.h"
#include "frmslatewisemain.h"
#include "frmslatewisetrash.h"

#include "colorpalette.h"
#include "documentbinding.h"
#include "kxdrawpanel.h"
#include "kxdrawprophighlighter.h"
#include "kxdrawproppencil.h"
#include "kxpanel.h"
#include "kxpropertypanel.h"
#include "layoutcommands.h"
#include "pagespanelcontroller.h"
#include "picturefiledialog.h"
#include "picturefit.h"
#include "propertybinding.h"
#include "propertydispatch.h"
#include "propertyhandlers.h"
#include "slatewiseconfiguration.h"
#include "swdocument.h"
#include "swpage.h"
#include "swtoolbar.h"
#include "tasgscreencapture.h"
#include "toolbarmetrics.h"
#include "toolbarpropertyhost.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>
#include <vector>

namespace {

// Falls back to a fixed size when there is no primary screen, so the overlay still gets a
// geometry.
QSize primaryScreenSize() {
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(1920, 1080);
}

} // namespace

BrushEngine *TfrmSlatewiseMain::PaintEngine() {
    // Created on the first call and shared by every later caller. The pen and highlighter presets,
    // the size buttons and the colour palette all change this one engine.
    static std::unique_ptr<BrushEngine> engine = std::make_unique<BrushEngine>();
    return engine.get();
}

// --- parts of the toolbar that the working modes add

void TfrmSlatewiseMain::CreateWorkingModeParts() {
    zovScreenCapture = new TASGScreenCapture(this);
    zovScreenCapture->setObjectName(QStringLiteral("zovScreenCapture"));

    // tmrWasUnselectedObjects runs the one-second wait that VectSelectionChanged starts when the
    // selection empties in designer or move mode.
    tmrHideSelf = MakeOneShotTimer("tmrHideSelf", 250, &TfrmSlatewiseMain::tmrHideSelfTimer);
    tmrWasUnselectedObjects =
        MakeOneShotTimer("tmrWasUnselectedObjects", 1000, &TfrmSlatewiseMain::tmrWasUnselectedObjectsTimer);

    // The property panel's content; the quick pen group with its sizes is part of it.
    layPropertiesPanel = new TkxPropertyPanel(pnlProperties);
    layPropertiesPanel->setFont(font());
    auto *fill = new QVBoxLayout(pnlProperties);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(layPropertiesPanel);
    grpDrawQuickPen = layPropertiesPanel->grpDrawQuickPen;
    mbcpPaintColor = layPropertiesPanel->mbcpPaintColor;
    btnDrawQuickPenSize1 = layPropertiesPanel->btnDrawQuickPenSize1;
    btnDrawQuickPenSize2 = layPropertiesPanel->btnDrawQuickPenSize2;
    btnDrawQuickPenSize3 = layPropertiesPanel->btnDrawQuickPenSize3;
    // The panel's quick pen size group joins the toolbar's radio groups.
    radioGroups.append(layPropertiesPanel->grpRadio40);
    for (QAction *size : {btnDrawQuickPenSize1, btnDrawQuickPenSize2, btnDrawQuickPenSize3})
        connect(size, &QAction::triggered, this, &TfrmSlatewiseMain::btnDrawQuickPenSizeClick);
    connect(mbcpPaintColor, &TColorPalette::colorClicked, this, &TfrmSlatewiseMain::mbcpPaintColorClick);

    // The button pointers are copied into parts here, so the buttons must already exist when this
    // runs. A button made later would stay null in the host.
    TToolbarPropertyParts parts;
    parts.window = this;
    parts.pnlProperties = pnlProperties;
    parts.panel = layPropertiesPanel;
    // The host reads and writes the toolbar's own CurrentLayoutName through this pointer.
    parts.currentLayoutName = &CurrentLayoutName;
    parts.btnPenEraser = btnPenEraser;
    parts.btnSelect = btnSelect;
    parts.btnPen = btnPen;
    parts.btnHighlighter = btnHighlighter;
    parts.btnLine = btnLine;
    parts.btnLineLabel = btnLineLabel;
    parts.btnQuickMove = btnQuickMove;
    parts.btnEraser = btnEraser;
    parts.btnVectSoftShadowEnabled = btnVectSoftShadowEnabled;
    parts.btnVectObjectLocked = btnVectObjectLocked;
    parts.btnVectObjectLockedResizing = btnVectObjectLockedResizing;
    parts.btnVectObjectLockedMoving = btnVectObjectLockedMoving;
    // Each callback captures this, so the host must not outlive the toolbar.
    parts.GetDrawPanel = [this] { return GetDrawPanel(); };
    parts.LayoutWindow = [this] { LayoutWindow(); };
    parts.BringToolbarToFront = [this] { BringToolbarToFront(); };
    parts.VectSelectionChanged = [this] { VectSelectionChanged(); };
    parts.StorePageObjects = [this] { StoreCurrentPage(); };
    PropertyHost = new TToolbarPropertyHost(parts);

    OpenPictureDialog = [this] { return RunOpenPictureDialog(); };

    TPagesPanelContext pages;
    pages.Document = [this] { return Document; };
    pages.SetDrawBackgroundColor = [this](SwColor c) { GetDrawPanel()->SetBackgroundColor(c); };
    pages.BringToolbarToFront = [this] { BringToolbarToFront(); };
    // With no configuration the pages panel gets an empty folder.
    pages.ImagesFolder = [] { return Configuration ? Configuration->ImagesFolder() : QString(); };
    pages.ShowTrash = [] { ShowTrash(); };
    pages.HideTrash = [this] { HideTrash(); };
    pages.PlaceStrip = [this](QWidget *strip) { layPropertiesPanel->SetCustomPageImages(strip); };
    // Linking happens only when a document binding already exists; otherwise the panel is left
    // unlinked.
    pages.LinkPanel = [this](TPagesPanelLink *panel) {
        if (DocumentBinding)
            DocumentBinding->SetPagesPanel(panel);
    };
    PagesPanel = new TPagesPanelController(std::move(pages));
}

void TfrmSlatewiseMain::CreatePropertyBindings() {
    // The dispatch is made first because the layout commands and property handlers both take it.
    PropertyDispatch = new TPropertyDispatch(PropertyHost);
    LayoutCommands = new TLayoutCommands(PropertyHost, PropertyDispatch, this);
    PropertyHandlers = new TPropertyHandlers(PropertyHost, PropertyDispatch, this);
}

void TfrmSlatewiseMain::RefreshLineDefaults() {
    PropertyDispatch->RefreshLineDefaults();
}

void TfrmSlatewiseMain::FreePropertyBindings() {
    // Freed in the reverse order of creation. Each pointer is nulled, so the PropertyDispatch
    // checks in btnPenClick and BindingFor see that it is gone.
    delete PropertyHandlers;
    PropertyHandlers = nullptr;
    delete LayoutCommands;
    LayoutCommands = nullptr;
    delete PropertyDispatch;
    PropertyDispatch = nullptr;
}

// --- the overlay

void TfrmSlatewiseMain::CreateOverlay() {
    // The overlay covers the primary screen from (0,0), whatever other monitors exist.
    frmDraw = new TfrmSlatewiseDraw();
    const QSize screenSize = primaryScreenSize();
    frmDraw->setGeometry(0, 0, screenSize.width(), screenSize.height());
    pnlDraw = frmDraw->pnlDraw;
    // The form's layout sizes the panel only once shown; the page size is needed before.
    pnlDraw->setGeometry(frmDraw->rect());
    pnlDraw->SetDrawAntiAlias(false);
    pnlDraw->IEVect->setGripImage(imgGripBitmap->pixmap().toImage());
    pnlDraw->SetPaintEngine(PaintEngine());
    // The pages panel needs the draw panel before any page can be stored or applied.
    PagesPanel->AttachDrawPanel(pnlDraw);
    pnlDraw->OnVectSelect = [this](TkxDrawPanel *) { VectSelectionChanged(); };
    pnlDraw->OnVectNew = [this](TkxDrawPanel *, int handle) { OnVectNew(handle); };
    pnlDraw->OnPopupMenu = [this](TkxDrawPanel *, int x, int y) { OnVectPopupMenu(x, y); };
    // No callback after a vector object is drawn.
    pnlDraw->OnVectAfterDrawObject = nullptr;
    pnlDraw->OnMouseDown = [this](TkxDrawPanel *, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
        pnlDrawMouseDown(b, x, y);
    };
    pnlDraw->OnMouseMove = [this](TkxDrawPanel *, Qt::KeyboardModifiers, int x, int y) {
        pnlDrawMouseMove(x, y);
    };
    pnlDraw->OnMouseUp = [this](TkxDrawPanel *, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
        pnlDrawMouseUp(b, x, y);
    };
    // The overlay closes only when FormCloseQuery leaves canClose true.
    frmDraw->CloseQuery = [this] {
        bool canClose = true;
        FormCloseQuery(canClose);
        return canClose;
    };
}

void TfrmSlatewiseMain::ShowOverlay() {
    // The toolbar moves aside first so the capture does not include it.
    SlideToolbarAway();
    // The toolbar has just stepped aside: no further pause, no minimising, nothing put on
    // the clipboard.
    const int delay = zovScreenCapture->Delay();
    zovScreenCapture->setMinimize(false);
    zovScreenCapture->setAuto(false);
    zovScreenCapture->setDelay(0);
    QImage desktop;
    // If the capture throws, the delay and the toolbar position are restored before the exception
    // goes on to the caller.
    try {
        desktop = zovScreenCapture->CaptureDesktop();
    } catch (...) {
        zovScreenCapture->setDelay(delay);
        RestoreToolbarPosition();
        throw;
    }
    zovScreenCapture->setDelay(delay);
    pnlDraw->SetBackgroundBitmap(desktop);
    // Events are processed between steps so the background, the vector layer and the form are each
    // painted before the next step.
    QCoreApplication::processEvents();
    pnlDraw->IEVect->show();
    QCoreApplication::processEvents();
    frmDraw->show();
    frmDraw->activateWindow();
    QCoreApplication::processEvents();
    repaint();
    // The toolbar returns only after the overlay is up, and is then brought in front of it.
    RestoreToolbarPosition();
    if (btnInteractivePage->isChecked())
        PagesPanel->ShowPanel();
    BringToolbarToFront();
    pnlDraw->FocusVect();
}

// Creates the overlay on first use. It also shows the overlay whenever it is hidden and mouse mode
// is off. In mouse mode the panel comes back with the overlay still hidden.
TkxDrawPanel *TfrmSlatewiseMain::GetDrawPanel() {
    if (!frmDraw)
        CreateOverlay();
    // Showing pumps messages; a timer that asks for the panel meanwhile must not start a second
    // showing, which would take the parked toolbar's place as the one to return to.
    if (!frmDraw->isVisible() && !btnMouse->isChecked() && !overlayComing) {
        // The flag is cleared on both the normal and the throwing path, so a failed showing does
        // not block later ones.
        overlayComing = true;
        try {
            ShowOverlay();
        } catch (...) {
            overlayComing = false;
            throw;
        }
        overlayComing = false;
    }
    return pnlDraw;
}

QString TfrmSlatewiseMain::RunOpenPictureDialog() {
    return PictureFileDialog::Run(this, tr("Insert image"),
                                  Configuration ? Configuration->ImagesFolder() : QString());
}

// --- mode buttons

void TfrmSlatewiseMain::btnMouseClick() {
    // btnMouse is already checked when this runs, so GetDrawPanel does not show the overlay here.
    TkxDrawPanel *panel = GetDrawPanel();
    panel->SetOperationMode(dpomMouse);
    // The page is stored while the overlay still exists, before it is hidden.
    StoreCurrentPage();
    frmDraw->hide();
    PagesPanel->HidePanel();
    UpdateModeBars(false);
}

void TfrmSlatewiseMain::btnPenEraserClick() {
    GetDrawPanel()->SetOperationMode(dpomDraw);
    // The mode bars switch to presentation before the pen button inside them is pressed.
    UpdateModeBars(false);
    PressButton(btnPen);
}

void TfrmSlatewiseMain::btnObjectsClick() {
    GetDrawPanel()->SetOperationMode(dpomVect);
    UpdateModeBars(false);
    PressButton(btnLine);
}

void TfrmSlatewiseMain::btnSelectClick() {
    TkxDrawPanel *panel = GetDrawPanel();
    panel->SetOperationMode(dpomDesign);
    UpdateModeBars(false);
    // With nothing selected, the bars already match what UpdateModeBars(false) just set.
    if (panel->layer()->selectedCount() > 0)
        VectSelectionChanged();
}

void TfrmSlatewiseMain::btnInteractivePageClick() {
    TkxDrawPanel *panel = GetDrawPanel();
    // The busy message stays up until this method returns.
    BusyScope busy(BusyMessage(SUpdatingToolbarSettings), bkDecompress);
    if (btnInteractivePage->isChecked()) {
        panel->InteractivePage = true;
        StoreCurrentPage();
        // The page's own background replaces a desktop picture that may have been taken
        // since the tools were last on.
        PagesPanel->CreateOnFirstUse();
        ApplyPageBackground();
        // Storing ended painting; the pen goes on writing on the page.
        if (panel->OperationMode() == dpomDraw)
            panel->BeginPainting();
        PagesPanel->ShowPanel();
    } else {
        panel->InteractivePage = false;
        PagesPanel->HidePanel();
    }
    // Turning the tools off always falls back to mouse mode. Turning them on from mouse mode
    // switches to presentation and marks the document modified.
    if (!panel->InteractivePage) {
        PressButton(btnMouse);
    } else if (btnMouse->isChecked()) {
        PressButton(btnPenEraser);
        if (Document)
            Document->SetModified();
    }
    panel->FocusVect();
}

// --- tool buttons

void TfrmSlatewiseMain::btnPenClick() {
    // The preset applies only while the property dispatch exists. The panel then shows the pen's
    // properties with no selection and kind 0.
    GetDrawPanel()->SetOperationMode(dpomDraw);
    if (PropertyDispatch)
        PropertyDispatch->PenPreset()->ApplyToEngine(PaintEngine());
    ShowPropertiesFor(false, 0);
    // The checked size is pressed again after the preset.
    ReapplyQuickPenSize();
}

void TfrmSlatewiseMain::btnHighlighterClick() {
    GetDrawPanel()->SetOperationMode(dpomDraw);
    if (PropertyDispatch)
        PropertyDispatch->HighlighterPreset()->ApplyToEngine(PaintEngine());
    ShowPropertiesFor(false, 0);
    ReapplyQuickPenSize();
}

void TfrmSlatewiseMain::btnQuickMoveClick() {
    TkxDrawPanel *panel = GetDrawPanel();
    // A stroke still being drawn is committed before the mode changes.
    panel->CommitStroke();
    panel->SetOperationMode(dpomDesign);
    panel->layer()->unselectAll();
    panel->FocusVect();
}

// Presses the first checked size button, or size 1 when none is checked.
void TfrmSlatewiseMain::ReapplyQuickPenSize() {
    GetDrawPanel()->CommitStroke();
    for (QAction *size : {btnDrawQuickPenSize1, btnDrawQuickPenSize2, btnDrawQuickPenSize3}) {
        if (size->isChecked()) {
            PressButton(size);
            return;
        }
    }
    PressButton(btnDrawQuickPenSize1);
}

// sender() is null when this is called directly, and then the checked size button is used. With no
// button checked, nothing changes.
void TfrmSlatewiseMain::btnDrawQuickPenSizeClick() {
    auto *size = qobject_cast<QAction *>(sender());
    if (!size) {
        for (QAction *a : {btnDrawQuickPenSize1, btnDrawQuickPenSize2, btnDrawQuickPenSize3})
            if (a->isChecked())
                size = a;
    }
    if (!size)
        return;
    // The highlighter is three times as wide: a size button whose "Tag" is 2 gives a pen size of
    // 6. A missing "Tag" gives 0.
    const int factor = btnHighlighter->isChecked() ? 3 : 1;
    PaintEngine()->setPenSize(size->property("Tag").toInt() * factor);
    GetDrawPanel()->FocusVect();
}

void TfrmSlatewiseMain::mbcpPaintColorClick() {
    PaintEngine()->setColor(mbcpPaintColor->SelectedColor());
    TkxDrawPanel *panel = GetDrawPanel();
    panel->FocusVect();
    // Strokes of another colour start a group of their own.
    panel->CommitStroke();
}

void TfrmSlatewiseMain::btnRectangleClick() {
    // Each shape button only starts that shape's tool. GetDrawPanel shows the overlay first if it
    // is needed.
    GetDrawPanel()->NewBox();
}
void TfrmSlatewiseMain::btnEllipseClick() {
    GetDrawPanel()->NewEllipse();
}
void TfrmSlatewiseMain::btnPolygonClick() {
    GetDrawPanel()->NewPolygon();
}
void TfrmSlatewiseMain::btnTextClick() {
    GetDrawPanel()->NewText();
}
void TfrmSlatewiseMain::btnMemoClick() {
    GetDrawPanel()->NewMemo();
}
void TfrmSlatewiseMain::btnLineClick() {
    GetDrawPanel()->NewLine();
}
void TfrmSlatewiseMain::btnPolylineClick() {
    GetDrawPanel()->NewPolyline();
}
void TfrmSlatewiseMain::btnAngleClick() {
    GetDrawPanel()->NewAngle();
}
void TfrmSlatewiseMain::btnLineLabelClick() {
    GetDrawPanel()->NewLineLabel();
}
void TfrmSlatewiseMain::btnRulerClick() {
    GetDrawPanel()->NewRuler();
}

void TfrmSlatewiseMain::btnInsertBitmapClick() {
    TkxDrawPanel *panel = GetDrawPanel();
    // Without a dialog callback the file name is empty, which is handled the same as a cancel.
    const QString fileName = OpenPictureDialog ? OpenPictureDialog() : QString();
    // Cancelled: the tool in hand stays, and so its button comes down again.
    if (fileName.isEmpty()) {
        const VectTool tool = panel->IEVect->tool();
        // A polyline tool with closed polylines in the defaults belongs to the polygon button.
        const bool polygon = panel->layer()->object(VectorLayer::DefaultsHandle).polylineClosed;
        const std::pair<VectTool, QAction *> buttons[] = {
            {VectTool::Line, btnLine},
            {VectTool::Box, btnRectangle},
            {VectTool::Ellipse, btnEllipse},
            {VectTool::Text, btnText},
            {VectTool::Memo, btnMemo},
            {VectTool::Angle, btnAngle},
            {VectTool::LineLabel, btnLineLabel},
            {VectTool::Ruler, btnRuler},
            {VectTool::Picture, btnInsertBitmap},
            {VectTool::ObjectSelection, btnQuickMove},
            {VectTool::Polyline, polygon ? btnPolygon : btnPolyline}};
        for (const auto &b : buttons)
            if (b.first == tool)
                b.second->setChecked(true);
        panel->FocusVect();
        return;
    }
    // A picture that cannot be read leaves the current tool as it is and shows a warning.
    if (!panel->layer()->loadDefaultBitmap(fileName)) {
        QMessageBox::warning(this, QStringLiteral("Slatewise"),
                             tr("The picture \"%1\" cannot be read.").arg(fileName));
        panel->FocusVect();
        return;
    }
    // The new picture then goes through OnVectNew, which fits it and switches to moving.
    panel->NewPicture();
}

void TfrmSlatewiseMain::btnTemporaryPaintClick() {
    TkxDrawPanel *panel = GetDrawPanel();
    // The flag follows the button's checked state, both on and off.
    panel->TemporaryPaint = btnTemporaryPaint->isChecked();
    // Turning it on means the user wants to write: a pen comes up unless one is in hand.
    if (panel->TemporaryPaint && btnPenEraser->isChecked() && !btnPen->isChecked() &&
        !btnHighlighter->isChecked())
        PressButton(btnPen);
    panel->FocusVect();
}

void TfrmSlatewiseMain::btnUndoClick() {
    TkxDrawPanel *panel = GetDrawPanel();
    panel->Undo();
    // Undo may take away selected objects; the bars and the panel follow what is left.
    if (panel->OperationMode() == dpomVect || panel->OperationMode() == dpomDesign)
        VectSelectionChanged();
}

void TfrmSlatewiseMain::btnCaptureClick() {
    // The capture command gets the callbacks it needs to move the toolbar aside and back, and the
    // folder for captures.
    CaptureCommandContext context;
    context.SlideToolbarAway = [this] { SlideToolbarAway(); };
    context.RestoreToolbarPosition = [this] { RestoreToolbarPosition(); };
    context.CapturesFolder = [] { return Configuration ? Configuration->CapturesFolder() : QString(); };
    context.capture = zovScreenCapture;
    RunCaptureCommand(context);
    BringToolbarToFront();
    // Focus goes back to the vector layer only when the overlay is showing.
    if (frmDraw && frmDraw->isVisible())
        pnlDraw->FocusVect();
}

// --- bars and property panel

bool TfrmSlatewiseMain::MoveToolDown() const {
    return btnQuickMove->isChecked() || btnEraser->isChecked();
}

quint8 TfrmSlatewiseMain::ToolKind() const {
    // The first checked button in this order decides the kind. Polyline and polygon both give 8,
    // and no checked button gives 0. For example, with only btnRuler checked the result is 7.
    const struct {
        QAction *button;
        quint8 kind;
    } order[] = {{btnLine, 1},  {btnPolyline, 8},   {btnRectangle, 2}, {btnEllipse, 3}, {btnText, 6},
                 {btnRuler, 7}, {btnLineLabel, 11}, {btnMemo, 10},     {btnAngle, 9},   {btnPolygon, 8}};
    for (const auto &o : order) {
        if (o.button->isChecked())
            return o.kind;
    }
    return 0;
}

TPropertyBinding *TfrmSlatewiseMain::BindingFor(quint8 Kind, int Object) const {
    return PropertyDispatch ? PropertyDispatch->BindingFor(Kind, Object) : nullptr;
}

void TfrmSlatewiseMain::UpdateModeBars(bool HasSelection) {
    // The window is resized only in mouse mode or in designer mode with no selection. Other modes
    // keep their size. In designer mode the height comes from the line binding's form height, or
    // the current height when there is no binding.
    if (btnMouse->isChecked()) {
        pnlProperties->hide();
        resize(ToolbarMetrics::MainBarWidth, ToolbarMetrics::MainBarHeight);
        CurrentLayoutName.clear();
    } else if (btnSelect->isChecked() && !HasSelection) {
        pnlProperties->hide();
        TPropertyBinding *line = BindingFor(vkLine, -1);
        resize(ToolbarMetrics::MainBarWidth, line ? line->GetFormHeight() : height());
        CurrentLayoutName.clear();
    }
    // Each bar is shown exactly while its mode button is down.
    barObjects->setVisible(btnObjects->isChecked());
    barPenEraser->setVisible(btnPenEraser->isChecked());
    barObjectToolsAlignAndResize->setVisible(btnSelect->isChecked());
    barObjectTools->setVisible(btnSelect->isChecked());
    LayoutWindow();
    // The object buttons can be used only while something is selected.
    for (QAction *a :
         {btnBringToFront, btnSendToBack, btnRemoveObject, btnVectSoftShadowEnabled, btnVectObjectLocked,
          btnVectObjectLockedResizing, btnVectObjectLockedMoving, btnAlignTop, btnAlignLeft, btnAlignRight,
          btnAlignBottom, btnAlignCenterHor, btnAlignCenterVert, btnResizeHorToBigger, btnResizeHorToSmall,
          btnResizeVertToBigger, btnResizeVertToSmaller, btnSpaceHorizontally, btnSpaceVertically})
        a->setEnabled(HasSelection);
}

void TfrmSlatewiseMain::ShowPropertiesFor(bool HasSelection, quint8 Kind) {
    // Expects PropertyDispatch to exist; unlike BindingFor, there is no check here.
    PropertyDispatch->ShowPropertiesFor(HasSelection, Kind);
}

void TfrmSlatewiseMain::UpdatePropertyPanel(bool Apply, bool Show, int Object, quint8 Kind) {
    PropertyDispatch->UpdatePropertyPanel(Apply, Show, Object, Kind);
}

void TfrmSlatewiseMain::VectSelectionChanged() {
    // Any pending wait is cancelled, so only the latest change starts a new one.
    tmrWasUnselectedObjects->stop();
    VectorLayer *layer = GetDrawPanel()->layer();
    const int count = layer->selectedCount();
    if (count == 0) {
        // In designer or move mode an empty selection waits one second in case something is
        // selected again. In other modes the bars switch at once.
        if (btnSelect->isChecked() || MoveToolDown())
            tmrWasUnselectedObjects->start();
        else
            tmrWasUnselectedObjectsTimer();
    } else if (count == 1) {
        // A drawing tool keeps nothing selected: the next drag draws.
        if (btnObjects->isChecked() && !MoveToolDown()) {
            layer->unselectAll();
        } else {
            UpdateModeBars(true);
            ShowPropertiesFor(true, layer->object(layer->selected(0)).kind);
        }
    } else {
        // Several objects selected give kind 0, the shared properties.
        UpdateModeBars(true);
        ShowPropertiesFor(true, 0);
    }
}

void TfrmSlatewiseMain::tmrWasUnselectedObjectsTimer() {
    // The selection is checked again when the timer fires. If something was selected meanwhile,
    // the bars are left as they are.
    tmrWasUnselectedObjects->stop();
    if (GetDrawPanel()->layer()->selectedCount() > 0)
        return;
    UpdateModeBars(false);
    ShowPropertiesFor(false, ToolKind());
}

void TfrmSlatewiseMain::OnVectNew(int Object) {
    VectorLayer *layer = GetDrawPanel()->layer();
    // Only pictures made in shapes mode are fitted.
    if (btnObjects->isChecked() && layer->object(Object).kind == vkPicture) {
        FitNewPicture(Object);
        // The picture is placed; moving it is what comes next.
        if (btnObjects->isChecked() && btnInsertBitmap->isChecked())
            PressButton(btnQuickMove);
    }
    // The new object's kind decides which properties are applied, without showing the panel.
    UpdatePropertyPanel(true, false, Object, layer->object(Object).kind);
}

void TfrmSlatewiseMain::FitNewPicture(int Object) {
    ::FitNewPicture(GetDrawPanel()->layer(), Object);
}

void TfrmSlatewiseMain::OnVectPopupMenu(int X, int Y) {
    TkxDrawPanel *panel = GetDrawPanel();
    const bool any = panel->layer()->selectedCount() > 0;
    // Copy, cut and the lock buttons need a selection. Paste is always offered.
    for (QAction *a : {btnCopyToClipboard, btnCutToClipboard, btnVectObjectLocked,
                       btnVectObjectLockedResizing, btnVectObjectLockedMoving})
        a->setEnabled(any);
    btnPasteFromClipboard->setEnabled(true);
    popDraw->popup(panel->IEVect->mapToGlobal(QPoint(X, Y)));
}

void TfrmSlatewiseMain::popDrawPopup() {
    // The selection is read again when the menu opens, so the bars and the panel match it.
    VectSelectionChanged();
}
