// Builds the toolbar window's parts: frame, header, docks with their bars, the buttons with
// their radio groups, the shapes context menu and the tray icon; and places them.
#include "frmslatewisemain.h"

#include "artwork.h"
#include "kxdrawpanel.h"
#include "kxpanel.h"
#include "swtoolbar.h"
#include "toolbarbuttons.h"
#include "toolbarmetrics.h"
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

const SwColor kWhite = 0xFFFFFF;

// This makes a plain single-colour panel. LayoutWindow gives these panels a thickness of one
// pixel, which turns them into lines.
TkxPanel *linePanel(QWidget *parent, const char *name, SwColor color) {
    auto *line = new TkxPanel(parent);
    line->setObjectName(QLatin1String(name));
    line->SetColor(color);
    return line;
}

// The size is set in pixels, not points, so the bars' text keeps the same pixel height on any
// screen resolution.
QFont tahoma(int pixels) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    return font;
}

// Artwork supplies an icon named after the object name. When there is none, the button shows the
// short fallback text instead. NoFocus keeps a click on the header from taking keyboard focus.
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

void TfrmSlatewiseMain::BuildButtons() {
    using M = TfrmSlatewiseMain;
    // TToolbarButtons makes each action under its object name and connects it to the given
    // handler. The radio groups it builds are read out once every button exists.
    TToolbarButtons buttons(this);
    btnMouse = buttons.Make("btnMouse", this, &M::btnMouseClick);
    btnPenEraser = buttons.Make("btnPenEraser", this, &M::btnPenEraserClick);
    btnObjects = buttons.Make("btnObjects", this, &M::btnObjectsClick);
    btnSelect = buttons.Make("btnSelect", this, &M::btnSelectClick);
    btnRemoveAllObjects = buttons.Make("btnRemoveAllObjects", this, &M::btnRemoveAllObjectsClick);
    btnLoad = buttons.Make("btnLoad", this, &M::btnLoadClick);
    btnSave = buttons.Make("btnSave", this, &M::btnSaveClick);
    btnInteractivePage = buttons.Make("btnInteractivePage", this, &M::btnInteractivePageClick);
    btnKeyboard = buttons.Make("btnKeyboard", this, &M::btnKeyboardClick);
    btnCapture = buttons.Make("btnCapture", this, &M::btnCaptureClick);
    btnUndo = buttons.Make("btnUndo", this, &M::btnUndoClick);
    btnRectangle = buttons.Make("btnRectangle", this, &M::btnRectangleClick);
    btnEllipse = buttons.Make("btnEllipse", this, &M::btnEllipseClick);
    btnPolygon = buttons.Make("btnPolygon", this, &M::btnPolygonClick);
    btnText = buttons.Make("btnText", this, &M::btnTextClick);
    btnMemo = buttons.Make("btnMemo", this, &M::btnMemoClick);
    btnQuickMove = buttons.Make("btnQuickMove", this, &M::btnQuickMoveClick);
    btnLine = buttons.Make("btnLine", this, &M::btnLineClick);
    btnPolyline = buttons.Make("btnPolyline", this, &M::btnPolylineClick);
    btnAngle = buttons.Make("btnAngle", this, &M::btnAngleClick);
    btnLineLabel = buttons.Make("btnLineLabel", this, &M::btnLineLabelClick);
    btnRuler = buttons.Make("btnRuler", this, &M::btnRulerClick);
    btnInsertBitmap = buttons.Make("btnInsertBitmap", this, &M::btnInsertBitmapClick);
    // Guma works exactly as Move.
    btnEraser = buttons.Make("btnEraser", this, &M::btnQuickMoveClick);
    btnTemporaryPaint = buttons.Make("btnTemporaryPaint", this, &M::btnTemporaryPaintClick);
    btnPen = buttons.Make("btnPen", this, &M::btnPenClick);
    btnHighlighter = buttons.Make("btnHighlighter", this, &M::btnHighlighterClick);
    btnVectObjectLocked = buttons.Make("btnVectObjectLocked", this, &M::btnVectObjectLockedClick);
    btnVectObjectLockedResizing =
        buttons.Make("btnVectObjectLockedResizing", this, &M::btnVectObjectLockedResizingClick);
    btnVectObjectLockedMoving =
        buttons.Make("btnVectObjectLockedMoving", this, &M::btnVectObjectLockedMovingClick);
    btnVectSoftShadowEnabled =
        buttons.Make("btnVectSoftShadowEnabled", this, &M::btnVectSoftShadowEnabledClick);
    btnSendToBack = buttons.Make("btnSendToBack", this, &M::btnSendToBackClick);
    btnBringToFront = buttons.Make("btnBringToFront", this, &M::btnBringToFrontClick);
    btnRemoveObject = buttons.Make("btnRemoveObject", this, &M::btnRemoveObjectClick);
    btnResizeHorToBigger = buttons.Make("btnResizeHorToBigger", this, &M::btnResizeHorToBiggerClick);
    btnResizeHorToSmall = buttons.Make("btnResizeHorToSmall", this, &M::btnResizeHorToSmallClick);
    btnResizeVertToBigger = buttons.Make("btnResizeVertToBigger", this, &M::btnResizeVertToBiggerClick);
    btnResizeVertToSmaller = buttons.Make("btnResizeVertToSmaller", this, &M::btnResizeVertToSmallerClick);
    btnResizeTo100 = buttons.Make("btnResizeTo100", this, &M::btnResizeTo100Click);
    btnSpaceHorizontally = buttons.Make("btnSpaceHorizontally", this, &M::btnSpaceHorizontallyClick);
    btnSpaceVertically = buttons.Make("btnSpaceVertically", this, &M::btnSpaceVerticallyClick);
    btnAlignTop = buttons.Make("btnAlignTop", this, &M::btnAlignTopClick);
    btnAlignLeft = buttons.Make("btnAlignLeft", this, &M::btnAlignLeftClick);
    btnAlignRight = buttons.Make("btnAlignRight", this, &M::btnAlignRightClick);
    btnAlignBottom = buttons.Make("btnAlignBottom", this, &M::btnAlignBottomClick);
    btnAlignCenterHor = buttons.Make("btnAlignCenterHor", this, &M::btnAlignCenterHorClick);
    btnAlignCenterVert = buttons.Make("btnAlignCenterVert", this, &M::btnAlignCenterVertClick);
    btnCopyToClipboard = buttons.Make("btnCopyToClipboard", this, &M::btnCopyToClipboardClick);
    btnCutToClipboard = buttons.Make("btnCutToClipboard", this, &M::btnCutToClipboardClick);
    btnPasteFromClipboard = buttons.Make("btnPasteFromClipboard", this, &M::btnPasteFromClipboardClick);
    radioGroups = buttons.RadioGroups();
    // These set the starting down buttons directly, without going through PressButton.
    btnMouse->setChecked(true);
    btnLine->setChecked(true);
}

void TfrmSlatewiseMain::BuildBars() {
    // In the item list, a null entry adds a separator. Each bar is also appended to bars, which
    // feeds Bars(), the styling loop below, and the order of registration.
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
    // btnQuickMove is placed in both this bar and barPenEraser. Since it is one QAction, both
    // buttons share the same checked state and handler.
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
    // Every bar gets the same font and style, and only barTools starts visible. LayoutWindow hides
    // any dock whose bars are all hidden.
    for (TSwToolBar *bar : std::as_const(bars)) {
        bar->setFont(tahoma(12));
        bar->setStyleSheet(buttonStyle);
        bar->setVisible(bar == barTools);
    }
}

// The menu reuses the toolbar's own actions, so each menu entry shares its button's checked state,
// enabled state and click handler.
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
    // Redo exists only in this menu and has no bar button. After a redo, the selection refresh
    // runs only in the vector and design operation modes.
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
    // Slots connected to the same signal run in the order they were connected, so Redo's enabled
    // state is set before popDrawPopup runs.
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

    // The icon falls back from "trayicon" to "slatewise", and then to a 22×22 pixmap filled with
    // one colour. This way the tray icon always has a non-null icon.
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
    // Only a double click is handled here; the context menu set above serves the other click.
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

    // The frame has a 2-pixel white border, and LayoutWindow places all content inside its
    // InnerRect.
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
    // Settings stays hidden, and LayoutWindow then puts About directly to the left of Close.
    btnSettings->hide();
    btnClose = headerButton(pnlHeader, "btnClose", tr("Close"), QStringLiteral("x"));
    connect(btnAbout, &QToolButton::clicked, this, &TfrmSlatewiseMain::btnAboutClick);
    connect(btnClose, &QToolButton::clicked, this, &TfrmSlatewiseMain::btnCloseClick);

    imgGripBitmap = new QLabel(pnlHeader);
    imgGripBitmap->setObjectName(QStringLiteral("imgGripBitmap"));
    imgGripBitmap->setPixmap(Artwork::GripPicture());
    imgGripBitmap->hide();

    // The caption label covers the header's top 16 pixels and would swallow the presses on that
    // area, so it is registered as a drag handle alongside the header.
    headerDrag = new TWindowDrag(this);
    headerDrag->AddHandle(pnlHeader);
    headerDrag->AddHandle(lblCaption);

    // The docks are created here, before BuildBars, because addBar re-parents each bar into its
    // dock. BuildMenus in turn needs the actions that BuildButtons makes.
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
    // The property panel starts hidden, although LayoutWindow still gives it a geometry.
    pnlProperties->hide();

    BuildButtons();
    BuildBars();
    BuildMenus();
    BuildTray();
    // The frame's white border vanishes over a white page.
    new TWindowEdge(this, QColor(0x8a, 0x8a, 0x8a));
}

// The early return covers a resize that arrives before BuildWindow has made the parts.
void TfrmSlatewiseMain::LayoutWindow() {
    if (!pnlFrame)
        return;
    const int w = width(), h = height();
    pnlFrame->setGeometry(0, 0, w, h);
    const QRect inner = pnlFrame->InnerRect();
    const int left = inner.x(), innerWidth = inner.width();

    // The header is 19 pixels tall, with the caption in its top 16 pixels and two one-pixel lines
    // at rows 16 and 17.
    pnlHeader->setGeometry(left, inner.y(), innerWidth, 19);
    shpHeaderLine1->setGeometry(0, 16, innerWidth, 1);
    shpHeaderLine2->setGeometry(0, 17, innerWidth, 1);
    lblCaption->setGeometry(0, 0, innerWidth, 16);
    // With innerWidth 300, Close sits at x 282. Settings goes at 265, and About at 248 if Settings
    // is shown, or at 265 if it is not.
    btnClose->move(innerWidth - 17 - 1, 1);
    btnSettings->move(btnClose->x() - 17, 1);
    // isVisibleTo(pnlHeader) checks the button's own hidden state relative to the header, so this
    // also works before the window is shown.
    btnAbout->move((btnSettings->isVisibleTo(pnlHeader) ? btnSettings->x() : btnClose->x()) - 17, 1);

    // The main bar sits below the header, 22 pixels tall. With an inner top of 2, it ends at 2 +
    // 19 + 22 = 43.
    const int barTop = inner.y() + 19;
    bdcMainMenu->setGeometry(left, barTop, innerWidth, 22);
    barTools->setGeometry(1, 0, innerWidth - 1, 22);

    // The shadow strip's top stays at 43, right under the main bar.
    pnlShadow->setGeometry(left, 43, innerWidth, 7);

    const int dockTop = 43 + 7;
    // With h = 200, the dock height is 200 − 2 − 50 = 148. A window shorter than 52 pixels gives
    // 0, not a negative height.
    const int dockHeight = qMax(0, h - 2 - dockTop);
    int x = left;
    // Docks are placed left to right from x. A dock whose bars are all hidden is hidden itself and
    // takes no width, so the docks after it shift left.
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
            // A dock holding a single bar gives that bar its full width. With two bars, each bar
            // is as wide as its columns of buttons plus one pixel, placed side by side.
            const int barWidth = held.size() == 1 ? dockWidth : bw;
            // The bars start 2 pixels below the dock's top, and their height shrinks by the same
            // amount, never below 0.
            bar->setGeometry(bx, 2, barWidth, qMax(0, dockHeight - 2));
            bx += barWidth;
        }
        x += dockWidth;
    };
    placeDock(bdcPenEraser, 23, {barPenEraser});
    placeDock(bdcObjectTools, ToolbarMetrics::DesignerDockWidth,
              {barObjectTools, barObjectToolsAlignAndResize});
    placeDock(bdcObjects, ToolbarMetrics::ShapesDockWidth, {barObjects});

    // Dividers close to the left edge (no dock shown) move out to 100.
    int dividerX = x;
    // When no dock is shown, x is still at the inner left edge, for example 2, so the dividers and
    // the property panel start at 100 instead.
    if (dividerX < 20)
        dividerX = 100;
    shpDivider1->setGeometry(dividerX, dockTop, 1, dockHeight);
    shpDivider2->setGeometry(dividerX + 1, dockTop, 1, dockHeight);
    // The property panel runs from just right of the two dividers to the inner right edge. With
    // dividerX 100 and an inner right of 297, its width is 298 − 102 = 196.
    pnlProperties->setGeometry(dividerX + 2, dockTop, qMax(0, inner.right() + 1 - (dividerX + 2)),
                               dockHeight);
    // Raising the shadow last keeps it above its sibling panels in pnlFrame, whatever order they
    // were placed in.
    pnlShadow->raise();
}
