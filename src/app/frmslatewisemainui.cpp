// Builds the toolbar window's parts: frame, header, docks with their bars, the buttons with
// their radio groups, the shapes context menu and the tray icon; and places them.
#include "frmslatewisemain.h"

#include "artwork.h"
#include "kxdrawpanel.h"
#include "kxpanel.h"
#include "swtoolbar.h"
#include "windowdrag.h"
#include "windowedge.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QToolButton>

namespace {

// Groups in which no button needs to be down.
bool groupMayBeAllUp(int group) {
    return group == 25 || group == 68 || group == 30 || group == 31;
}

const SwColor kWhite = 0xFFFFFF;

TkxPanel *linePanel(QWidget *parent, const char *name, SwColor color) {
    auto *line = new TkxPanel(parent);
    line->setObjectName(QLatin1String(name));
    line->SetColor(color);
    return line;
}

QFont tahoma(int pixels) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    return font;
}

QToolButton *headerButton(QWidget *parent, const char *name, const QString &accessible,
                          const QString &fallback) {
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(17, 15);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAccessibleName(accessible);
    button->setToolTip(accessible);
    const QIcon icon = Artwork::Icon(QLatin1String(name));
    if (icon.isNull()) {
        button->setText(fallback);
    } else {
        button->setIcon(icon);
        button->setIconSize(QSize(15, 13));
    }
    // Flat, without frame or pressed look: the icon is the button.
    button->setStyleSheet(
        QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"));
    return button;
}

} // namespace

QAction *TfrmSlatewiseMain::MakeButton(QAction *&field, const char *name, const QString &caption,
                                       const QString &hint, int group, void (TfrmSlatewiseMain::*handler)()) {
    auto *action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    action->setIconText(caption);
    action->setIcon(Artwork::Icon(QLatin1String(name)));
    action->setProperty("radioGroup", group);
    if (group != 0) {
        action->setCheckable(true);
        QActionGroup *radio = nullptr;
        for (QActionGroup *g : std::as_const(radioGroups)) {
            if (g->property("radioGroup").toInt() == group)
                radio = g;
        }
        if (!radio) {
            radio = new QActionGroup(this);
            radio->setObjectName(QStringLiteral("grpRadio%1").arg(group));
            radio->setProperty("radioGroup", group);
            radio->setExclusionPolicy(groupMayBeAllUp(group)
                                          ? QActionGroup::ExclusionPolicy::ExclusiveOptional
                                          : QActionGroup::ExclusionPolicy::Exclusive);
            radioGroups.append(radio);
        }
        radio->addAction(action);
    }
    if (handler)
        connect(action, &QAction::triggered, this, handler);
    field = action;
    return action;
}

void TfrmSlatewiseMain::BuildButtons() {
    using M = TfrmSlatewiseMain;
    MakeButton(btnMouse, "btnMouse", tr("Mouse"), tr("Mouse mode"), 1, &M::btnMouseClick);
    MakeButton(btnPenEraser, "btnPenEraser", tr("Presentation"), tr("Presentation mode"), 1,
               &M::btnPenEraserClick);
    MakeButton(btnObjects, "btnObjects", tr("Shapes"), tr("New shapes mode"), 1, &M::btnObjectsClick);
    MakeButton(btnSelect, "btnSelect", tr("Designer"), tr("Design mode"), 1, &M::btnSelectClick);
    MakeButton(btnRemoveAllObjects, "btnRemoveAllObjects", tr("New"), tr("New document"), 0,
               &M::btnRemoveAllObjectsClick);
    MakeButton(btnLoad, "btnLoad", tr("Open"), tr("Open document"), 0, &M::btnLoadClick);
    MakeButton(btnSave, "btnSave", tr("Save"), tr("Save document"), 0, &M::btnSaveClick);
    MakeButton(btnInteractivePage, "btnInteractivePage", tr("Chalkon tools"), tr("Show Chalkon tools"), 25,
               &M::btnInteractivePageClick);
    MakeButton(btnKeyboard, "btnKeyboard", tr("Keyboard"), tr("Onscreen keyboard"), 0, &M::btnKeyboardClick);
    MakeButton(btnCapture, "btnCapture", tr("Capture"), tr("Capture"), 0, &M::btnCaptureClick);
    MakeButton(btnUndo, "btnUndo", tr("Undo"), tr("Undo"), 0, &M::btnUndoClick);

    MakeButton(btnRectangle, "btnRectangle", tr("Box"), tr("Draw box"), 10, &M::btnRectangleClick);
    MakeButton(btnEllipse, "btnEllipse", tr("Ellipses"), tr("Draw ellipses"), 10, &M::btnEllipseClick);
    MakeButton(btnPolygon, "btnPolygon", tr("Polygon"), tr("Draw polygon"), 10, &M::btnPolygonClick);
    MakeButton(btnText, "btnText", tr("Text box"), tr("Insert text box"), 10, &M::btnTextClick);
    MakeButton(btnMemo, "btnMemo", tr("Memo"), tr("Insert memo"), 10, &M::btnMemoClick);
    MakeButton(btnQuickMove, "btnQuickMove", tr("Move"), tr("Move shapes"), 10, &M::btnQuickMoveClick);
    MakeButton(btnLine, "btnLine", tr("Line"), tr("Draw line"), 10, &M::btnLineClick);
    MakeButton(btnPolyline, "btnPolyline", tr("Polyline"), tr("Draw polyline"), 10, &M::btnPolylineClick);
    MakeButton(btnAngle, "btnAngle", tr("Angle"), tr("Draw angle"), 10, &M::btnAngleClick);
    MakeButton(btnLineLabel, "btnLineLabel", tr("Line with label"), tr("Draw line with label"), 10,
               &M::btnLineLabelClick);
    MakeButton(btnRuler, "btnRuler", tr("Ruller"), tr("Draw ruller"), 10, &M::btnRulerClick);
    MakeButton(btnInsertBitmap, "btnInsertBitmap", tr("Image"), tr("Insert image"), 10,
               &M::btnInsertBitmapClick);
    // Guma works exactly as Move.
    MakeButton(btnEraser, "btnEraser", tr("Guma"), tr("Guma"), 10, &M::btnQuickMoveClick);
    MakeButton(btnTemporaryPaint, "btnTemporaryPaint", tr("Temporary paint"), tr("Temporary paint"), 68,
               &M::btnTemporaryPaintClick);
    MakeButton(btnPen, "btnPen", tr("Pen"), tr("Pen"), 10, &M::btnPenClick);
    MakeButton(btnHighlighter, "btnHighlighter", tr("Highlighter"), tr("Highlighter"), 10,
               &M::btnHighlighterClick);

    MakeButton(btnVectObjectLocked, "btnVectObjectLocked", tr("Lock"), tr("Lock shape"), 31,
               &M::btnVectObjectLockedClick);
    MakeButton(btnVectObjectLockedResizing, "btnVectObjectLockedResizing", tr("Lock resizing"),
               tr("Lock resizing"), 31, &M::btnVectObjectLockedResizingClick);
    MakeButton(btnVectObjectLockedMoving, "btnVectObjectLockedMoving", tr("Lock moving"), tr("Lock moving"),
               31, &M::btnVectObjectLockedMovingClick);
    MakeButton(btnVectSoftShadowEnabled, "btnVectSoftShadowEnabled", tr("Shadow"), tr("Shadow"), 30,
               &M::btnVectSoftShadowEnabledClick);
    MakeButton(btnSendToBack, "btnSendToBack", tr("Send to back"), tr("Move object to the back"), 0,
               &M::btnSendToBackClick);
    MakeButton(btnBringToFront, "btnBringToFront", tr("Bring to front"), tr("Move shape to the front"), 0,
               &M::btnBringToFrontClick);
    MakeButton(btnRemoveObject, "btnRemoveObject", tr("Delete"), tr("Delete selected shapes"), 0,
               &M::btnRemoveObjectClick);

    MakeButton(btnResizeHorToBigger, "btnResizeHorToBigger", tr("Resize horizontally to biggest"),
               tr("Resize selected shapes horizontally to biggest"), 0, &M::btnResizeHorToBiggerClick);
    MakeButton(btnResizeHorToSmall, "btnResizeHorToSmall", tr("Resize horizontally to smallest"),
               tr("Resize selected shapes horizontally to smallest"), 0, &M::btnResizeHorToSmallClick);
    MakeButton(btnResizeVertToBigger, "btnResizeVertToBigger", tr("Resize vertically to biggest"),
               tr("Resize selected shapes vertically to biggest"), 0, &M::btnResizeVertToBiggerClick);
    MakeButton(btnResizeVertToSmaller, "btnResizeVertToSmaller", tr("Resize vertically to smallest"),
               tr("Resize selected shapes vertically to smallest"), 0, &M::btnResizeVertToSmallerClick);
    MakeButton(btnResizeTo100, "btnResizeTo100", tr("Set original size"), tr("Set original size"), 0,
               &M::btnResizeTo100Click);
    MakeButton(btnSpaceHorizontally, "btnSpaceHorizontally", tr("Distribute horizontally"),
               tr("Distribute selected shapes horizontally"), 0, &M::btnSpaceHorizontallyClick);
    MakeButton(btnSpaceVertically, "btnSpaceVertically", tr("Distribute vertically"),
               tr("Distribute selected shapes vertically"), 0, &M::btnSpaceVerticallyClick);
    MakeButton(btnAlignTop, "btnAlignTop", tr("Align top"), tr("Align selected shapes to the top"), 0,
               &M::btnAlignTopClick);
    MakeButton(btnAlignLeft, "btnAlignLeft", tr("Align left"), tr("Align selected shapes to the left"), 0,
               &M::btnAlignLeftClick);
    MakeButton(btnAlignRight, "btnAlignRight", tr("Align right"), tr("Align selected shapes to the right"), 0,
               &M::btnAlignRightClick);
    MakeButton(btnAlignBottom, "btnAlignBottom", tr("Align bottom"),
               tr("Align selected shapes to the bottom"), 0, &M::btnAlignBottomClick);
    MakeButton(btnAlignCenterHor, "btnAlignCenterHor", tr("Center horizontally"),
               tr("Center selected shapes horizontally"), 0, &M::btnAlignCenterHorClick);
    MakeButton(btnAlignCenterVert, "btnAlignCenterVert", tr("Center vertically"),
               tr("Center selected shapes vertically"), 0, &M::btnAlignCenterVertClick);
    MakeButton(btnCopyToClipboard, "btnCopyToClipboard", tr("Copy"), tr("Copy"), 0,
               &M::btnCopyToClipboardClick);
    MakeButton(btnCutToClipboard, "btnCutToClipboard", tr("Cut"), tr("Cut"), 0, &M::btnCutToClipboardClick);
    MakeButton(btnPasteFromClipboard, "btnPasteFromClipboard", tr("Paste"), tr("Paste"), 0,
               &M::btnPasteFromClipboardClick);

    btnMouse->setChecked(true);
    btnLine->setChecked(true);
}

void TfrmSlatewiseMain::BuildBars() {
    auto addBar = [this](TSwToolBar *bar, QWidget *dock, std::initializer_list<QAction *> items) {
        bar->setParent(dock);
        for (QAction *item : items) {
            if (item)
                bar->addAction(item);
            else
                bar->addSeparator();
        }
        bars.append(bar);
        return bar;
    };
    QAction *const sep = nullptr;
    barTools = addBar(new TSwToolBar(QStringLiteral("barTools"), tr("Tools"), 0), bdcMainMenu,
                      {btnMouse, btnPenEraser, btnObjects, btnSelect, sep, btnRemoveAllObjects, btnLoad,
                       btnSave, sep, btnInteractivePage, btnKeyboard, btnCapture, sep, btnUndo});
    barObjects = addBar(new TSwToolBar(QStringLiteral("barObjects"), tr("Shapes"), 2), bdcObjects,
                        {btnRectangle, btnEllipse, btnPolygon, btnText, btnMemo, sep, btnQuickMove, sep,
                         btnLine, btnPolyline, btnAngle, btnLineLabel, btnRuler, sep, btnInsertBitmap});
    barObjectTools =
        addBar(new TSwToolBar(QStringLiteral("barObjectTools"), tr("Shape manipulation"), 1), bdcObjectTools,
               {btnVectObjectLocked, btnVectSoftShadowEnabled, sep, btnSendToBack, btnBringToFront, sep,
                btnRemoveObject});
    barObjectToolsAlignAndResize = addBar(
        new TSwToolBar(QStringLiteral("barObjectToolsAlignAndResize"), tr("Tools for shape manipulation"), 2),
        bdcObjectTools,
        {btnResizeHorToBigger, btnResizeHorToSmall, btnResizeVertToBigger, btnResizeVertToSmaller, sep,
         btnSpaceHorizontally, btnSpaceVertically, sep, btnAlignTop, btnAlignLeft, btnAlignRight,
         btnAlignBottom, sep, btnAlignCenterHor, btnAlignCenterVert});
    barPenEraser =
        addBar(new TSwToolBar(QStringLiteral("barPenEraser"), tr("Pen and eraser"), 1), bdcPenEraser,
               {btnEraser, btnQuickMove, btnTemporaryPaint, sep, btnPen, btnHighlighter});

    const QString buttonStyle = QStringLiteral(
        "QToolButton { border: 1px solid transparent; border-radius: 3px; background: transparent; padding: "
        "0; "
        "font-size: 10px; }"
        "QToolButton:hover { border-color: #a8d158; background: #f4fae4; }"
        // A button that is down is clearly darker than one merely under the pointer.
        "QToolButton:pressed, QToolButton:checked { border-color: #4f7a06; background: #c3e07a; }"
        "QToolButton:checked:hover { border-color: #3f6304; background: #b5d865; }");
    for (TSwToolBar *bar : std::as_const(bars)) {
        bar->setFont(tahoma(12));
        bar->setStyleSheet(buttonStyle);
        bar->setVisible(bar == barTools);
    }
}

void TfrmSlatewiseMain::BuildMenus() {
    popDraw = new QMenu(this);
    popDraw->setObjectName(QStringLiteral("popDraw"));
    popDraw->addActions({btnBringToFront, btnSendToBack, btnRemoveObject});
    popDraw->addSeparator();
    mnuAlignAndDistribute = popDraw->addMenu(tr("Align and distribute"));
    mnuAlignAndDistribute->setObjectName(QStringLiteral("mnuAlignAndDistribute"));
    mnuAlignAndDistribute->addActions({btnAlignTop, btnAlignLeft, btnAlignRight, btnAlignBottom});
    mnuAlignAndDistribute->addSeparator();
    mnuAlignAndDistribute->addActions({btnAlignCenterHor, btnAlignCenterVert});
    mnuAlignAndDistribute->addSeparator();
    mnuAlignAndDistribute->addActions({btnSpaceHorizontally, btnSpaceVertically});
    mnuResize = popDraw->addMenu(tr("Resize"));
    mnuResize->setObjectName(QStringLiteral("mnuResize"));
    mnuResize->addActions({btnResizeHorToBigger, btnResizeHorToSmall});
    mnuResize->addSeparator();
    mnuResize->addActions({btnResizeVertToBigger, btnResizeVertToSmaller});
    mnuResize->addSeparator();
    mnuResize->addAction(btnResizeTo100);
    popDraw->addSeparator();
    popDraw->addActions({btnCopyToClipboard, btnCutToClipboard, btnPasteFromClipboard});
    popDraw->addSeparator();
    popDraw->addAction(btnUndo);
    QAction *redo = popDraw->addAction(tr("Redo"));
    redo->setObjectName(QStringLiteral("btnRedo"));
    connect(redo, &QAction::triggered, this, [this] {
        GetDrawPanel()->Redo();
        if (GetDrawPanel()->OperationMode() == dpomVect || GetDrawPanel()->OperationMode() == dpomDesign)
            VectSelectionChanged();
    });
    // Greyed when nothing was undone (or a new change made the undone final).
    connect(popDraw, &QMenu::aboutToShow, redo,
            [this, redo] { redo->setEnabled(pnlDraw && pnlDraw->CanRedo()); });
    popDraw->addSeparator();
    popDraw->addAction(btnVectSoftShadowEnabled);
    popDraw->addSeparator();
    popDraw->addActions({btnVectObjectLocked, btnVectObjectLockedResizing, btnVectObjectLockedMoving});
    popDraw->addSeparator();
    popDraw->addAction(btnKeyboard);
    connect(popDraw, &QMenu::aboutToShow, this, &TfrmSlatewiseMain::popDrawPopup);
}

void TfrmSlatewiseMain::BuildTray() {
    popTray = new QMenu(this);
    popTray->setObjectName(QStringLiteral("popTray"));
    mnuTrayHideShow = popTray->addAction(tr("Hide / Show"));
    mnuTrayHideShow->setObjectName(QStringLiteral("mnuTrayHideShow"));
    popTray->addSeparator();
    Close1 = popTray->addAction(tr("Exit"));
    Close1->setObjectName(QStringLiteral("Close1"));
    connect(mnuTrayHideShow, &QAction::triggered, this, &TfrmSlatewiseMain::mnuTrayHideShowClick);
    connect(Close1, &QAction::triggered, this, &TfrmSlatewiseMain::Close1Click);

    QIcon icon = Artwork::Icon(QStringLiteral("trayicon"));
    if (icon.isNull())
        icon = Artwork::Icon(QStringLiteral("slatewise"));
    if (icon.isNull()) {
        QPixmap drawn(22, 22);
        drawn.fill(QColor(0x88, 0xC0, 0x02));
        icon = QIcon(drawn);
    }
    JvTrayIcon = new QSystemTrayIcon(icon, this);
    JvTrayIcon->setObjectName(QStringLiteral("JvTrayIcon"));
    JvTrayIcon->setToolTip(QStringLiteral("Slatewise"));
    JvTrayIcon->setContextMenu(popTray);
    connect(JvTrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            JvTrayIconDblClick();
    });
    // Without a tray the program runs all the same.
    JvTrayIcon->show();
}

void TfrmSlatewiseMain::BuildWindow() {
    setObjectName(QStringLiteral("frmSlatewiseMain"));
    setWindowTitle(QStringLiteral("Slatewise"));
    setFont(tahoma(11));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    pnlFrame = new TkxPanel(this);
    pnlFrame->setObjectName(QStringLiteral("pnlFrame"));
    pnlFrame->SetTransparent(true);
    pnlFrame->SetBorderWidth(2);
    pnlFrame->BorderStyle().SetColor(kWhite);
    pnlFrame->BorderStyle().SetTransparent(false);

    pnlHeader = new TkxPanel(pnlFrame);
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    pnlHeader->SetUseStyle(true);
    pnlHeader->Style().SetGradient(180360, 3469517, gmVertical);
    pnlHeader->BorderStyle().SetDrawLeft(false);
    pnlHeader->BorderStyle().SetDrawRight(false);
    pnlHeader->BorderStyle().SetDrawTop(false);
    pnlHeader->BorderStyle().SetColor(kWhite);
    pnlHeader->BorderStyle().SetTransparent(false);
    shpHeaderLine1 = linePanel(pnlHeader, "shpHeaderLine1", 6543553);
    shpHeaderLine2 = linePanel(pnlHeader, "shpHeaderLine2", 15461355);

    lblCaption = new QLabel(pnlHeader);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setFont(tahoma(9));
    lblCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblCaption->setIndent(5);
    lblCaption->setStyleSheet(QStringLiteral("color: black; background: transparent;"));

    btnAbout = headerButton(pnlHeader, "btnAbout", tr("About"), QStringLiteral("?"));
    btnSettings = headerButton(pnlHeader, "btnSettings", tr("Settings"), QStringLiteral("*"));
    btnSettings->hide();
    btnClose = headerButton(pnlHeader, "btnClose", tr("Close"), QStringLiteral("x"));
    connect(btnAbout, &QToolButton::clicked, this, &TfrmSlatewiseMain::btnAboutClick);
    connect(btnClose, &QToolButton::clicked, this, &TfrmSlatewiseMain::btnCloseClick);

    imgGripBitmap = new QLabel(pnlHeader);
    imgGripBitmap->setObjectName(QStringLiteral("imgGripBitmap"));
    imgGripBitmap->setPixmap(Artwork::GripPicture());
    imgGripBitmap->hide();

    headerDrag = new TWindowDrag(this);
    headerDrag->AddHandle(pnlHeader);
    headerDrag->AddHandle(lblCaption);

    auto dock = [this](const char *name) {
        auto *w = new QWidget(pnlFrame);
        w->setObjectName(QLatin1String(name));
        return w;
    };
    bdcMainMenu = dock("bdcMainMenu");
    bdcPenEraser = dock("bdcPenEraser");
    bdcObjectTools = dock("bdcObjectTools");
    bdcObjects = dock("bdcObjects");

    pnlShadow = new TkxPanel(pnlFrame);
    pnlShadow->setObjectName(QStringLiteral("pnlShadow"));
    pnlShadow->SetUseStyle(true);
    pnlShadow->Style().SetGradient(14211288, kWhite, gmVertical);
    pnlShadow->BorderStyle().SetDrawLeft(false);
    pnlShadow->BorderStyle().SetDrawRight(false);
    pnlShadow->BorderStyle().SetDrawBottom(false);
    pnlShadow->BorderStyle().SetColor(13092807);
    pnlShadow->BorderStyle().SetTransparent(false);

    shpDivider1 = linePanel(pnlFrame, "shpDivider1", kWhite);
    shpDivider2 = linePanel(pnlFrame, "shpDivider2", 13092807);

    pnlProperties = new TkxPanel(pnlFrame);
    pnlProperties->setObjectName(QStringLiteral("pnlProperties"));
    pnlProperties->SetColor(kWhite);
    pnlProperties->hide();

    BuildButtons();
    BuildBars();
    BuildMenus();
    BuildTray();
    // The frame's white border vanishes over a white page.
    new TWindowEdge(this, QColor(0x8a, 0x8a, 0x8a));
}

void TfrmSlatewiseMain::LayoutWindow() {
    if (!pnlFrame)
        return;
    const int w = width(), h = height();
    pnlFrame->setGeometry(0, 0, w, h);
    const QRect inner = pnlFrame->InnerRect();
    const int left = inner.x(), innerWidth = inner.width();

    pnlHeader->setGeometry(left, inner.y(), innerWidth, 19);
    shpHeaderLine1->setGeometry(0, 16, innerWidth, 1);
    shpHeaderLine2->setGeometry(0, 17, innerWidth, 1);
    lblCaption->setGeometry(0, 0, innerWidth, 16);
    btnClose->move(innerWidth - 17 - 1, 1);
    btnSettings->move(btnClose->x() - 17, 1);
    btnAbout->move((btnSettings->isVisibleTo(pnlHeader) ? btnSettings->x() : btnClose->x()) - 17, 1);

    const int barTop = inner.y() + 19;
    bdcMainMenu->setGeometry(left, barTop, innerWidth, 22);
    barTools->setGeometry(1, 0, innerWidth - 1, 22);

    // The shadow strip's top stays at 43, right under the main bar.
    pnlShadow->setGeometry(left, 43, innerWidth, 7);

    const int dockTop = 43 + 7;
    const int dockHeight = qMax(0, h - 2 - dockTop);
    int x = left;
    auto placeDock = [&](QWidget *dock, int dockWidth, std::initializer_list<TSwToolBar *> held) {
        bool any = false;
        for (TSwToolBar *bar : held)
            // The bar's own state: a hidden dock hides its bars from isVisibleTo().
            any = any || !bar->isHidden();
        dock->setVisible(any);
        if (!any)
            return;
        dock->setGeometry(x, dockTop, dockWidth, dockHeight);
        int bx = 0;
        for (TSwToolBar *bar : held) {
            if (bar->isHidden())
                continue;
            const int bw = bar->Columns() * TSwToolBar::kButtonSize + 1;
            const int barWidth = held.size() == 1 ? dockWidth : bw;
            bar->setGeometry(bx, 2, barWidth, qMax(0, dockHeight - 2));
            bx += barWidth;
        }
        x += dockWidth;
    };
    placeDock(bdcPenEraser, 23, {barPenEraser});
    placeDock(bdcObjectTools, 74, {barObjectTools, barObjectToolsAlignAndResize});
    placeDock(bdcObjects, 51, {barObjects});

    // Dividers close to the left edge (no dock shown) move out to 100.
    int dividerX = x;
    if (dividerX < 20)
        dividerX = 100;
    shpDivider1->setGeometry(dividerX, dockTop, 1, dockHeight);
    shpDivider2->setGeometry(dividerX + 1, dockTop, 1, dockHeight);
    pnlProperties->setGeometry(dividerX + 2, dockTop, qMax(0, inner.right() + 1 - (dividerX + 2)),
                               dockHeight);
    pnlShadow->raise();
}
