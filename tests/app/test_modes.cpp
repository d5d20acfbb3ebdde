// The toolbar's working modes through the real widgets: mode transitions, the fresh desktop
// picture, the selection reactions, the property layouts, the toolbar stepping aside while
// dragging, the trash, pictures and the interactive page.
#include "brushengine.h"
#include "busy.h"
#include "colorpalette.h"
#include "drawquickpalette.h"
#include "fakescreenreader.h"
#include "frmslatewisedraw.h"
#include "frmslatewisemain.h"
#include "frmslatewisetrash.h"
#include "kxdrawpanel.h"
#include "kxpanel.h"
#include "kxvectpropbase.h"
#include "propertybinding.h"
#include "swdocument.h"
#include "swpage.h"
#include "swtoolbar.h"
#include "tasgscreencapture.h"
#include "vectbuilders.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A desktop of known pixels; remembers where the toolbar was at each read.
class FakeScreen : public FakeScreenReader {
  public:
    // The reader serves the fixed 800x800 desktop below. onRead stores the toolbar's y at every
    // capture, so a test can count captures and see where the toolbar stood during each one.
    explicit FakeScreen(const QWidget *toolbar) : FakeScreenReader(desktop()) {
        onRead = [this, toolbar] { toolbarTops.append(toolbar->y()); };
    }
    static QImage desktop() {
        QImage picture(800, 800, QImage::Format_RGB32);
        QPainter p(&picture);
        p.fillRect(picture.rect(), QColor(40, 90, 160));
        // The orange 100x60 block is the marker that tests sample at (550,530) to tell the
        // captured desktop from a blank page.
        p.fillRect(QRect(500, 500, 100, 60), QColor(250, 130, 0));
        return picture;
    }
    QList<int> toolbarTops;
};

enum Mode { Mouse, Presentation, Shapes, Designer };
// Indexed by enum value, so the names must follow the order of Mode.
const char *modeName(Mode m) {
    static const char *names[] = {"Mouse", "Presentation", "Shapes", "Designer"};
    return names[m];
}

class Modes : public ::testing::Test {
  protected:
    // The fake reader is installed before show(), so even the first capture reads the known
    // desktop. `screen` keeps a plain pointer while the capture object owns the reader.
    void SetUp() override {
        w = std::make_unique<TfrmSlatewiseMain>();
        auto reader = std::make_unique<FakeScreen>(w.get());
        screen = reader.get();
        w->zovScreenCapture->setScreenReader(std::move(reader));
        w->show();
    }
    void TearDown() override {
        // Any trash window is closed before the main window is destroyed.
        HideTrashWindow();
        w.reset();
    }

    QAction *modeButton(Mode m) const {
        // Indexed by Mode, so this order must match the enum.
        QAction *buttons[] = {w->btnMouse, w->btnPenEraser, w->btnObjects, w->btnSelect};
        return buttons[m];
    }
    void press(Mode m) { w->PressButton(modeButton(m)); }
    VectorLayer *layer() const { return w->pnlDraw->layer(); }
    VectorView *view() const { return w->pnlDraw->IEVect; }

    int addBox(const QRect &r) { return testshapes::addShape(layer(), vkBox, r); }

    void mouse(QEvent::Type type, const QPoint &pos, Qt::MouseButtons held) {
        // A press or release names the left button as the one that changed, and a move names none,
        // with `held` giving the buttons still down. The event goes synchronously to the view,
        // with the global position taken from the view.
        QMouseEvent e(type, QPointF(pos), QPointF(view()->mapToGlobal(pos)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(view(), &e);
    }
    // A left-button drag in steps, holding the button `holdMs` before the release.
    void drag(const QPoint &from, const QPoint &to, int holdMs) {
        // The five intermediate moves use integer steps: from (140,130) to (250,300) the first
        // lands on (162,164).
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int i = 1; i <= 5; ++i)
            mouse(QEvent::MouseMove, from + (to - from) * i / 5, Qt::LeftButton);
        // The wait comes between the last intermediate move and the final one, so holdMs decides
        // whether the press counts as held. The drag cases use 0 for a click and 350 for a hold,
        // against the 250 ms named in their descriptions.
        QTest::qWait(holdMs);
        mouse(QEvent::MouseMove, to, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    QSet<QString> visibleModeBars() const {
        // barTools is left out, so only the bars that come and go with the mode are compared.
        QSet<QString> names;
        for (TSwToolBar *bar : w->Bars()) {
            if (bar != w->barTools && !bar->isHidden())
                names.insert(bar->objectName());
        }
        return names;
    }
    // The height asked for by the line tool's layout, which the toolbar also takes in Designer.
    int lineHeight() const { return w->BindingFor(vkLine, -1)->GetFormHeight(); }

    std::unique_ptr<TfrmSlatewiseMain> w;
    FakeScreen *screen = nullptr;
};

} // namespace

// Each of the 12 ordered pairs of different modes presses `from` and then `to`. It then checks
// what `to` leaves behind: operation mode, overlay visibility, visible mode bars, the checked
// tool, the loaded layout and the property panel.
TEST_F(Modes, EveryTransitionOfTheModesTable) {
    struct Expect {
        TkxOperationMode operation;
        bool overlay;
        QSet<QString> bars;
        QAction *tool;
        QString layout;
        bool panel;
    };
    // Mouse and Designer load no layout and hide the panel. Presentation checks the pen and Shapes
    // the line tool, while Designer has no tool to check.
    auto expected = [&](Mode m) -> Expect {
        switch (m) {
        case Mouse:
            return {dpomMouse, false, {}, nullptr, QString(), false};
        case Presentation:
            return {dpomDraw, true, {"barPenEraser"}, w->btnPen, "DrawQuick.swlay", true};
        case Shapes:
            return {dpomVect, true, {"barObjects"}, w->btnLine, "Line.swlay", true};
        case Designer:
            return {dpomDesign, true,      {"barObjectToolsAlignAndResize", "barObjectTools"},
                    nullptr,    QString(), false};
        }
        return {};
    };
    for (Mode from : {Mouse, Presentation, Shapes, Designer}) {
        for (Mode to : {Mouse, Presentation, Shapes, Designer}) {
            if (from == to)
                continue;
            SCOPED_TRACE(std::string(modeName(from)) + " -> " + modeName(to));
            press(from);
            // Captures are counted after `from` is pressed, so only a capture caused by pressing
            // `to` is seen.
            const int reads = screen->toolbarTops.size();
            press(to);
            const Expect e = expected(to);
            EXPECT_EQ(w->pnlDraw->OperationMode(), e.operation);
            EXPECT_EQ(w->frmDraw->isVisible(), e.overlay);
            EXPECT_EQ(visibleModeBars(), e.bars);
            if (e.tool) {
                EXPECT_TRUE(e.tool->isChecked());
            }
            EXPECT_EQ(w->CurrentLayoutName, e.layout);
            EXPECT_EQ(w->pnlProperties->isVisible(), e.panel);
            // Shapes shows the line tool's layout: no arrow hides the fill, no shadow the
            // shadow group.
            const auto *line = static_cast<const TkxVectPropBase *>(w->BindingFor(vkLine, -1));
            // In Shapes the toolbar takes the line layout's width minus the shadow and fill groups
            // that the line tool hides; in every other mode it is 277 wide.
            EXPECT_EQ(w->width(), to == Shapes ? line->FormWidth - TkxVectPropBase::ShadowGroupWidth -
                                                     TkxVectPropBase::FillGroupWidth
                                               : 277);
            if (to == Mouse) {
                EXPECT_EQ(w->height(), 45);
            } else if (to == Designer) {
                EXPECT_EQ(w->height(), lineHeight());
            }
            // Only leaving Mouse takes a desktop picture, with the toolbar below the screen.
            const bool grabbed = from == Mouse;
            ASSERT_EQ(screen->toolbarTops.size(), reads + (grabbed ? 1 : 0));
            if (grabbed) {
                EXPECT_EQ(screen->toolbarTops.last(), w->ParkedTop());
                EXPECT_EQ(layer()->pageImage().pixelColor(550, 530), QColor(250, 130, 0));
            }
            // Whatever the transition, the toolbar ends back at the top of the screen.
            EXPECT_EQ(w->y(), 0);
        }
    }
    // The overlay covers the screen and one pixel more.
    press(Shapes);
    // On the 800x800 fake screen the overlay is 801x801.
    EXPECT_EQ(w->frmDraw->geometry(), QRect(0, 0, 801, 801));
}

TEST_F(Modes, QuickPenSizesFollowTheTool) {
    press(Presentation);
    // Presentation starts with pen size 2, and the size button sets 4. The highlighter switches to
    // 12 at transparency 127 without changing the toolbar's height, and the pen then gets its 4
    // back, fully opaque.
    EXPECT_EQ(TfrmSlatewiseMain::PaintEngine()->penSize(), 2);
    EXPECT_TRUE(w->grpDrawQuickPen->isVisible());
    w->PressButton(w->btnDrawQuickPenSize2);
    EXPECT_EQ(TfrmSlatewiseMain::PaintEngine()->penSize(), 4);
    const int height = w->height();
    w->PressButton(w->btnHighlighter);
    EXPECT_EQ(TfrmSlatewiseMain::PaintEngine()->penSize(), 12);
    EXPECT_EQ(TfrmSlatewiseMain::PaintEngine()->strokeTransparency(), 127);
    EXPECT_EQ(w->height(), height);
    w->PressButton(w->btnPen);
    EXPECT_EQ(TfrmSlatewiseMain::PaintEngine()->penSize(), 4);
    EXPECT_EQ(TfrmSlatewiseMain::PaintEngine()->strokeTransparency(), 0);
    // Move in Presentation: hand mode, locked shapes cannot be picked.
    w->PressButton(w->btnQuickMove);
    EXPECT_EQ(w->pnlDraw->OperationMode(), dpomDesign);
    // Calling the timer's slot directly shows the empty-selection layout at once, without waiting
    // for the timer.
    w->tmrWasUnselectedObjectsTimer();
    EXPECT_EQ(w->CurrentLayoutName, QStringLiteral("HandMode.swlay"));
    EXPECT_FALSE(w->grpDrawQuickPen->isVisible());
}

// Emptying the selection in Designer only starts tmrWasUnselectedObjects. Selecting again after
// 400 ms keeps the panel up even at 1300 ms. Left empty, the panel is still there at 500 ms and
// gone within the next second, with the toolbar at 277 by the line height.
TEST_F(Modes, DesignerCollapsesTheEmptySelectionOnlyAfterASecond) {
    press(Designer);
    const int a = addBox(QRect(100, 100, 80, 60));
    layer()->addSelected(a);
    EXPECT_TRUE(w->pnlProperties->isVisible());
    EXPECT_EQ(w->CurrentLayoutName, QStringLiteral("Box.swlay"));
    EXPECT_TRUE(w->btnAlignLeft->isEnabled());
    EXPECT_TRUE(w->btnRemoveObject->isEnabled());

    // Selected again in time: nothing collapses.
    layer()->unselectAll();
    EXPECT_TRUE(w->tmrWasUnselectedObjects->isActive());
    QTest::qWait(400);
    layer()->addSelected(a);
    QTest::qWait(900);
    EXPECT_TRUE(w->pnlProperties->isVisible());
    EXPECT_TRUE(w->btnAlignLeft->isEnabled());

    layer()->unselectAll();
    QTest::qWait(500);
    EXPECT_TRUE(w->pnlProperties->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->pnlProperties->isVisible(); }, 1000));
    EXPECT_EQ(w->size(), QSize(277, lineHeight()));
    for (QAction *b : {w->btnBringToFront, w->btnSendToBack, w->btnRemoveObject, w->btnVectSoftShadowEnabled,
                       w->btnVectObjectLocked, w->btnAlignTop, w->btnAlignCenterVert, w->btnResizeHorToBigger,
                       w->btnResizeVertToSmaller, w->btnSpaceHorizontally, w->btnSpaceVertically})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // The selection-dependent buttons go grey, while btnResizeTo100 stays enabled with nothing
    // selected.
    EXPECT_TRUE(w->btnResizeTo100->isEnabled());
}

TEST_F(Modes, SelectionReactionsAndLayoutsPerKind) {
    // In Shapes a drawing tool drops a new selection at once, so the count stays 0. The Move tool
    // lets the same selection stand and shows the box layout.
    press(Shapes);
    const int a = addBox(QRect(100, 100, 80, 60));
    // A drawing tool drops a single selection at once; Move keeps it.
    layer()->addSelected(a);
    EXPECT_EQ(layer()->selectedCount(), 0);
    w->PressButton(w->btnQuickMove);
    layer()->addSelected(a);
    EXPECT_EQ(layer()->selectedCount(), 1);
    EXPECT_EQ(w->CurrentLayoutName, QStringLiteral("Box.swlay"));

    // The polygon and polyline tools show their own layouts.
    const struct {
        QAction *tool;
        const char *layout;
    } tools[] = {{w->btnPolygon, "Polygon.swlay"}, {w->btnPolyline, "PolyLine.swlay"},
                 {w->btnRectangle, "Box.swlay"},   {w->btnText, "Text.swlay"},
                 {w->btnRuler, "Ruler.swlay"},     {w->btnLineLabel, "LineLabel.swlay"},
                 {w->btnMemo, "Memo.swlay"},       {w->btnAngle, "Angle.swlay"},
                 {w->btnEllipse, "Ellipse.swlay"}, {w->btnLine, "Line.swlay"}};
    // Each tool button loads its own layout and leaves the panel in vector mode.
    for (const auto &t : tools) {
        w->PressButton(t.tool);
        EXPECT_EQ(w->CurrentLayoutName, QLatin1String(t.layout)) << t.layout;
        EXPECT_EQ(w->pnlDraw->OperationMode(), dpomVect);
    }

    // In Designer a closed polyline shows the polygon layout, several objects follow the
    // first selected one.
    press(Designer);
    const int poly = addBox(QRect(300, 300, 50, 50));
    // The second box is turned into a closed three-point polyline, which Designer shows with the
    // polygon layout.
    layer()->updateObject(poly, [](VectObject &o) {
        o.kind = vkPolyline;
        o.polylineClosed = true;
        o.points = {{0, 0}, {1, 0}, {0, 1}};
    });
    layer()->addSelected(poly);
    EXPECT_EQ(w->CurrentLayoutName, QStringLiteral("Polygon.swlay"));
    // The layout follows the first selected object: adding the box after the polyline keeps
    // Polygon, while selecting them the other way round gives Box.
    layer()->addSelected(a);
    EXPECT_EQ(w->CurrentLayoutName, QStringLiteral("Polygon.swlay"));
    layer()->unselectAll();
    layer()->addSelected(a);
    layer()->addSelected(poly);
    EXPECT_EQ(w->CurrentLayoutName, QStringLiteral("Box.swlay"));

    // The toolbar's arrange buttons reach the panel: the first selected is the reference.
    w->PressButton(w->btnAlignLeft);
    // The box was selected first, so it is the reference and the polyline moves to its left edge
    // of 100.
    EXPECT_EQ(layer()->object(poly).left, 100);
    // Remove deletes both selected objects and starts the empty-selection timer; undo brings both
    // back.
    w->PressButton(w->btnRemoveObject);
    EXPECT_EQ(layer()->objectCount(), 0);
    EXPECT_TRUE(w->tmrWasUnselectedObjects->isActive());
    w->PressButton(w->btnUndo);
    EXPECT_EQ(layer()->objectCount(), 2);
}

TEST_F(Modes, ContextMenuEnablesCopyAndCutWithASelection) {
    press(Designer);
    const int a = addBox(QRect(100, 100, 80, 60));
    // The menu is opened once without and once with a selection. Copy, cut and the lock buttons
    // follow the selection, paste is enabled both times, and the menu is hidden before the next
    // round.
    for (bool selected : {false, true}) {
        if (selected)
            layer()->addSelected(a);
        w->OnVectPopupMenu(120, 120);
        EXPECT_TRUE(w->popDraw->isVisible());
        for (QAction *b : {w->btnCopyToClipboard, w->btnCutToClipboard, w->btnVectObjectLocked,
                           w->btnVectObjectLockedResizing, w->btnVectObjectLockedMoving})
            EXPECT_EQ(b->isEnabled(), selected) << b->objectName().toStdString();
        EXPECT_TRUE(w->btnPasteFromClipboard->isEnabled());
        EXPECT_EQ(w->btnAlignTop->isEnabled(), selected);
        w->popDraw->hide();
    }
}

// The toolbar steps aside only for a held press, and the trash takes what is released
// strictly inside it.
TEST_F(Modes, DragMovesTheToolbarAwayAndTheTrashDeletes) {
    const QPoint trashCentre(400 - 1, 800 - 65 + 32);
    // Cases three and four release at the same height, one at the trash's centre and one at x 367,
    // the edge that the strictly-inside rule leaves out. The parked case checks that the toolbar
    // still moves, and is put back, when it already rests below the screen.
    const struct {
        const char *what;
        int holdMs;
        bool parkedBefore;
        QPoint release;
        bool moved;
        bool deleted;
    } cases[] = {
        {"a click under 250 ms", 0, false, QPoint(150, 140), false, false},
        {"a drag released elsewhere", 350, false, QPoint(250, 300), true, false},
        {"a drag released over the trash", 350, false, trashCentre, true, true},
        {"released on the trash's left edge", 350, false, QPoint(367, trashCentre.y()), true, false},
        {"a toolbar already below the screen", 350, true, trashCentre, true, true},
    };
    press(Designer);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with two fresh boxes. The drag begins inside box a while b is the
        // selected one, so only a can be deleted and b must survive.
        layer()->removeAllObjects();
        const int a = addBox(QRect(100, 100, 80, 60));
        const int b = addBox(QRect(300, 100, 80, 60));
        layer()->addSelected(b);
        // The tray's Hide/Show entry parks the toolbar below the screen for this case and is
        // pressed again at the end to bring it back.
        if (c.parkedBefore)
            w->mnuTrayHideShowClick();
        const int restingTop = w->y();
        QList<int> topsDuringDrag;
        bool trashDuringDrag = false;
        QTimer probe;
        // Sampling every 20 ms during the drag catches the toolbar's position and the trash window
        // while they last, since both are back to rest before the checks.
        QObject::connect(&probe, &QTimer::timeout, [&] {
            topsDuringDrag.append(w->y());
            trashDuringDrag = trashDuringDrag || frmSlatewiseTrash;
        });
        probe.start(20);
        drag(QPoint(140, 130), c.release, c.holdMs);
        probe.stop();
        // The 300 ms wait lets the toolbar return and the trash close.
        QTest::qWait(300);
        EXPECT_EQ(topsDuringDrag.contains(w->ParkedTop()), c.moved);
        EXPECT_EQ(trashDuringDrag, c.moved);
        EXPECT_EQ(layer()->isValidHandle(a), !c.deleted);
        EXPECT_TRUE(layer()->isValidHandle(b));
        // Afterwards the trash window pointer is cleared and AutoHideState is back to 0 in every
        // case.
        EXPECT_EQ(frmSlatewiseTrash, nullptr);
        EXPECT_EQ(w->AutoHideState, 0);
        // Back where it rested: on screen, or still below it when the user put it there.
        EXPECT_EQ(w->y(), restingTop);
        EXPECT_EQ(w->Parking().IsParked(), c.parkedBefore);
        if (c.parkedBefore)
            w->mnuTrayHideShowClick();
    }
}

TEST_F(Modes, AHeldPenStrokeMovesTheToolbarButShowsNoTrash) {
    // In Presentation a held stroke still moves the toolbar down to ParkedTop, but no trash
    // appears, and the toolbar returns to 0.
    press(Presentation);
    bool trash = false;
    int lowest = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        trash = trash || frmSlatewiseTrash;
        lowest = qMax(lowest, w->y());
    });
    probe.start(20);
    drag(QPoint(100, 100), QPoint(300, 200), 350);
    probe.stop();
    EXPECT_EQ(lowest, w->ParkedTop());
    EXPECT_FALSE(trash);
    EXPECT_EQ(w->y(), 0);
}

TEST(FitNewPicture, ClickGetsOwnSizeDragKeepsProportions) {
    TfrmSlatewiseMain w;
    VectorLayer *layer = w.GetDrawPanel()->layer();
    // The 800x600 page image bounds the click case: a 2000x50 picture gets a width of 800 while
    // its height stays 50.
    layer->setPageImage(QImage(800, 600, QImage::Format_RGB32));
    // A tiny box counts as a click and takes the picture's own size. A larger box fits the
    // picture's shape inside it from the same top-left corner: 2x5 in a 5-wide box gives 5 by
    // 12.5, rounded to the even 12.
    const struct {
        QSize picture;
        QRect box;
        QSize fitted;
    } cases[] = {
        {{100, 100}, {10, 20, 2, 3}, {100, 100}},     // a click: the picture's own size
        {{2000, 50}, {10, 20, 4, 4}, {800, 50}},      // ... limited to the page
        {{100, 100}, {10, 20, 200, 100}, {100, 100}}, // wider than the picture's shape
        {{100, 100}, {10, 20, 100, 200}, {100, 100}}, // taller
        {{2, 5}, {10, 20, 5, 100}, {5, 12}},          // 12.5 goes to the even 12
        {{4, 3}, {0, 0, 10, 100}, {10, 8}},           // 7.5 goes to the even 8
    };
    for (const auto &c : cases) {
        // Each case adds a new picture object rather than reusing one.
        const int h = layer->addObject();
        QImage pic(c.picture, QImage::Format_RGB32);
        pic.fill(Qt::red);
        layer->updateObject(h, [&](VectObject &o) {
            o.kind = vkPicture;
            o.bitmap = pic;
            o.left = c.box.left();
            o.top = c.box.top();
            o.width = c.box.width();
            o.height = c.box.height();
        });
        w.FitNewPicture(h);
        const VectObject &o = layer->object(h);
        EXPECT_EQ(QSize(o.width, o.height), c.fitted) << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(QPoint(o.left, o.top), c.box.topLeft());
    }
}

TEST_F(Modes, ImageToolCancelledKeepsThePreviousToolAndAPlacedPictureSwitchesToMove) {
    press(Shapes);
    w->PressButton(w->btnRectangle);
    // An empty path stands for a cancelled dialog: the rectangle tool stays armed and the picture
    // button unchecks itself.
    w->OpenPictureDialog = [] { return QString(); };
    w->PressButton(w->btnInsertBitmap);
    // The tool in hand stays, and its button shows it.
    EXPECT_FALSE(w->btnInsertBitmap->isChecked());
    EXPECT_TRUE(w->btnRectangle->isChecked());
    EXPECT_EQ(view()->tool(), VectTool::Box);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sun.png"));
    QImage sun(120, 90, QImage::Format_RGB32);
    sun.fill(Qt::yellow);
    ASSERT_TRUE(sun.save(file));
    w->OpenPictureDialog = [&] { return file; };
    w->PressButton(w->btnInsertBitmap);
    EXPECT_EQ(view()->tool(), VectTool::Picture);
    // A 2-px drag counts as a click, so the picture lands at its own 120x90. The toolbar then
    // switches to the Move tool and design mode.
    drag(QPoint(200, 200), QPoint(202, 202), 0);
    ASSERT_EQ(layer()->objectCount(), 1);
    const VectObject &o = layer()->object(layer()->handleAt(0));
    EXPECT_EQ(o.kind, vkPicture);
    EXPECT_EQ(QSize(o.width, o.height), QSize(120, 90));
    EXPECT_TRUE(w->btnQuickMove->isChecked());
    EXPECT_EQ(w->pnlDraw->OperationMode(), dpomDesign);
}

TEST_F(Modes, InteractivePageOnFromMouseAndOffFromDesigner) {
    ASSERT_TRUE(w->btnMouse->isChecked());
    // Checking the button by hand and calling its click handler stands in for a user click.
    // Switched on from Mouse, the interactive page enters pen mode with the overlay up, marks the
    // document modified and paints the page white where the desktop was.
    w->btnInteractivePage->setChecked(true);
    w->btnInteractivePageClick();
    EXPECT_TRUE(w->pnlDraw->InteractivePage);
    EXPECT_TRUE(w->btnPenEraser->isChecked());
    EXPECT_TRUE(w->frmDraw->isVisible());
    EXPECT_TRUE(w->Document->Modified());
    EXPECT_EQ(layer()->pageImage().pixelColor(550, 530), QColor(Qt::white));
    // BusyCount is back to 0 after both switches, so every busy mark is cleared again.
    EXPECT_EQ(BusyCount, 0);

    press(Designer);
    w->btnInteractivePage->setChecked(false);
    w->btnInteractivePageClick();
    EXPECT_FALSE(w->pnlDraw->InteractivePage);
    EXPECT_TRUE(w->btnMouse->isChecked());
    EXPECT_FALSE(w->frmDraw->isVisible());
    EXPECT_EQ(BusyCount, 0);

    // The desktop comes back once the tools are off.
    press(Shapes);
    // With the interactive page off, entering Shapes captures the desktop again, so the orange
    // marker is back.
    EXPECT_EQ(layer()->pageImage().pixelColor(550, 530), QColor(250, 130, 0));
}

TEST_F(Modes, MouseStoresThePageAndHidesTheOverlay) {
    press(Shapes);
    addBox(QRect(10, 10, 30, 30));
    // Going back to Mouse stores the vector objects in the current page's data, hides the overlay
    // and shrinks the toolbar to 277x45.
    press(Mouse);
    EXPECT_FALSE(w->frmDraw->isVisible());
    EXPECT_FALSE(w->Document->CurrentPage()->IEVData().isEmpty());
    EXPECT_EQ(w->size(), QSize(277, 45));
}

TEST_F(Modes, PaletteColourGoesToTheEngineAndStartsANewGroup) {
    press(Presentation);
    TColorPalette *palette = w->mbcpPaintColor;
    ASSERT_TRUE(palette->isVisible());
    // The default list holds 40 colours in a palette 96 wide.
    EXPECT_EQ(palette->Colors().size(), 40);
    EXPECT_EQ(palette->width(), 96);
    // The group fits inside the toolbar.
    EXPECT_LE(w->grpDrawQuickPen->mapTo(w.get(), QPoint(0, w->grpDrawQuickPen->height())).y(), w->height());

    drag({300, 300}, {340, 320}, 0);
    // Right after a stroke PaintTimerTag is 1. Clicking a colour commits the pending stroke, which
    // sets the tag to 0 before the new colour is used.
    EXPECT_EQ(w->pnlDraw->PaintTimerTag, 1);
    // Cell 20 of the default list is "$000000FF": red.
    QTest::mouseClick(palette, Qt::LeftButton, Qt::NoModifier, palette->CellRect(20).center());
    EXPECT_EQ(TfrmSlatewiseMain::PaintEngine()->color(), 0x0000FFu);
    EXPECT_EQ(w->pnlDraw->PaintTimerTag, 0); // the pending stroke was committed
    drag({300, 400}, {340, 420}, 0);
    press(Mouse);
    // Each of the two strokes, split by the colour change, ends up as its own picture object once
    // Mouse stores the page.
    int pictures = 0;
    for (int i = 0; i < layer()->objectCount(); ++i)
        pictures += layer()->object(layer()->handleAt(i)).kind == vkPicture;
    EXPECT_EQ(pictures, 2);
}

TEST(ColorPalette, ParsesThePaletteNotationAndFindsCells) {
    SwColor c = 1;
    // The notation needs a '$' and eight hex digits; "$00FF6464" yields 0xFF6464, and a missing
    // '$', too few digits or a non-hex digit is refused.
    EXPECT_TRUE(ParsePaletteColor(QStringLiteral("$00FF6464"), &c));
    EXPECT_EQ(c, 0xFF6464u);
    for (const char *bad : {"00FF6464", "$FF64", "$00GG0000", ""})
        EXPECT_FALSE(ParsePaletteColor(QLatin1String(bad), &c)) << bad;

    TColorPalette palette;
    // A list with any bad entry is refused as a whole, and no colours are kept.
    EXPECT_FALSE(palette.SetColorStrings({QStringLiteral("$00000000"), QStringLiteral("red")}));
    EXPECT_TRUE(palette.Colors().isEmpty());
    palette.SetColorStrings(defaultQuickPaletteColors());
    // At width 96 the 40 colours lie in rows of 8 cells, each 12 px square, so five rows make 60
    // px.
    palette.resize(96, palette.heightForWidth(96));
    EXPECT_EQ(palette.height(), 60); // five rows of 12
    // (13,1) is the second cell of the first row and (1,13) the first cell of the second row,
    // index 8. Points past the width or below the height give -1.
    EXPECT_EQ(palette.CellAt(QPoint(13, 1)), 1);
    EXPECT_EQ(palette.CellAt(QPoint(1, 13)), 8);
    EXPECT_EQ(palette.CellAt(QPoint(97, 1)), -1);
    EXPECT_EQ(palette.CellAt(QPoint(1, 61)), -1);
}
