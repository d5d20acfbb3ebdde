/*
 * Tests the main toolbar window, built in the test process: its frameless always-on-top geometry,
 * the bars and the order of their items, each action's caption, hint, radio group and initial
 * state, and the context and tray menus. It also covers parking the window below the screen and
 * back, minimising, dragging by the caption or header with clamping to the desktop, the single
 * ownerless About window, starting the configured keyboard command, and opening documents passed
 * on the command line or by a second start. itemNames turns an action tree into one string so a
 * whole bar or menu is compared at once, sendMouse delivers synthetic mouse events directly, and
 * writeLesson saves a real document to open. The keyboard test points the global Configuration at
 * local objects and clears it at the end.
 */
#include "frmslatewiseabout.h"
#include "frmslatewisemain.h"
#include "kxpanel.h"
#include "slatewiseconfiguration.h"
#include "swdocument.h"
#include "swtoolbar.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Separators become "/", submenus become "[text: items]" recursively, and other actions give their
// object name or, when unnamed, their text; e.g. a separator then a Resize submenu of btnA gives
// "/ [Resize: btnA]".
QString itemNames(const QList<QAction *> &actions) {
    QStringList names;
    for (QAction *a : actions) {
        if (a->isSeparator())
            names << QStringLiteral("/");
        else if (a->menu())
            names << QStringLiteral("[") + a->text() + QStringLiteral(": ") +
                         itemNames(a->menu()->actions()) + QStringLiteral("]");
        else
            names << (a->objectName().isEmpty() ? a->text() : a->objectName());
    }
    return names.join(QLatin1Char(' '));
}

// sendEvent delivers synchronously, so the widget has handled the event on return; the changing
// button is always left, and buttons gives the held state, NoButton for a release or a free move.
void sendMouse(QWidget *target, QEvent::Type type, const QPoint &global, Qt::MouseButtons buttons) {
    const QPoint local = target->mapFromGlobal(global);
    QMouseEvent event(type, QPointF(local), QPointF(global), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// A real one-page lesson, so that opening it runs the whole sequence without a message.
void writeLesson(const QString &fileName) {
    // The document is built on a temporary folder that is removed on return, after the lesson is
    // saved to fileName.
    QTemporaryDir folders;
    TSWDocument lesson(folders.path() + QLatin1Char('/'));
    ASSERT_TRUE(lesson.SaveToFile(fileName));
}

} // namespace

TEST(ToolbarWindow, WindowLayoutInMouseMode) {
    TfrmSlatewiseMain w;
    w.show();
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.pos(), QPoint(496, 0));
    EXPECT_EQ(w.size(), QSize(277, 45));
    EXPECT_EQ(w.lblCaption->text(), QStringLiteral("Slatewise 1.00"));
    EXPECT_EQ(w.pnlHeader->height(), 19);
    EXPECT_EQ(w.bdcMainMenu->height(), 22);
    // The shadow starts at 43, right under the tool bar row, which spans y 21 to 42 (21 plus its
    // 22 px height).
    EXPECT_EQ(w.pnlShadow->mapTo(&w, QPoint(0, 0)).y(), 43);
    EXPECT_FALSE(w.pnlProperties->isVisible());
    EXPECT_FALSE(w.btnSettings->isVisible());
    for (QToolButton *b : {w.btnAbout, w.btnClose}) {
        EXPECT_TRUE(b->isVisible());
        EXPECT_EQ(b->size(), QSize(17, 15));
        const QRect r(b->mapTo(&w, QPoint(0, 0)), b->size());
        // Both small buttons must sit inside the top 21 px strip, above the tool bar row.
        EXPECT_TRUE(QRect(0, 0, 277, 21).contains(r)) << b->objectName().toStdString();
    }
    EXPECT_LT(w.btnAbout->x(), w.btnClose->x());
    // Every button of the main bar fits on it.
    for (QAction *a : w.barTools->actions()) {
        if (a->isSeparator())
            continue;
        // ButtonFor gives the tool button a bar made for an action; a missing one stops the test.
        QToolButton *b = w.barTools->ButtonFor(a);
        ASSERT_TRUE(b);
        const QRect r(b->mapTo(&w, QPoint(0, 0)), b->size());
        // The row leaves 2 px at each side of the 277 px window: x from 2 through 274, y from 21
        // through 42.
        EXPECT_TRUE(QRect(2, 21, 273, 22).contains(r)) << a->objectName().toStdString();
        EXPECT_TRUE(b->isVisible());
    }
    EXPECT_FALSE(w.barObjects->isVisible());
    EXPECT_FALSE(w.barPenEraser->isVisible());
}

TEST(ToolbarWindow, BarsHoldTheirItemsInOrder) {
    TfrmSlatewiseMain w;
    struct Case {
        const char *lookup, *caption, *items;
    };
    const Case cases[] = {
        {"barTools", "Tools",
         "btnMouse btnPenEraser btnObjects btnSelect / btnRemoveAllObjects btnLoad btnSave / "
         "btnInteractivePage "
         "btnKeyboard btnCapture / btnUndo"},
        {"barObjects", "Shapes",
         "btnRectangle btnEllipse btnPolygon btnText btnMemo / btnQuickMove / btnLine btnPolyline btnAngle "
         "btnLineLabel btnRuler / btnInsertBitmap"},
        {"barObjectToolsAlignAndResize", "Tools for shape manipulation",
         "btnResizeHorToBigger btnResizeHorToSmall btnResizeVertToBigger btnResizeVertToSmaller / "
         "btnSpaceHorizontally btnSpaceVertically / btnAlignTop btnAlignLeft btnAlignRight btnAlignBottom / "
         "btnAlignCenterHor btnAlignCenterVert"},
        {"barPenEraser", "Pen and eraser",
         "btnEraser btnQuickMove btnTemporaryPaint / btnPen btnHighlighter"},
        {"barObjectTools", "Shape manipulation",
         "btnVectObjectLocked btnVectSoftShadowEnabled / btnSendToBack btnBringToFront / btnRemoveObject"},
    };
    // Both shape-tool bars live in the same dock, bdcObjectTools.
    const QMap<QString, QWidget *> docks{{"barTools", w.bdcMainMenu},
                                         {"barObjects", w.bdcObjects},
                                         {"barObjectToolsAlignAndResize", w.bdcObjectTools},
                                         {"barPenEraser", w.bdcPenEraser},
                                         {"barObjectTools", w.bdcObjectTools}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lookup);
        auto *bar = w.findChild<QToolBar *>(QLatin1String(c.lookup));
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->windowTitle(), QLatin1String(c.caption));
        EXPECT_EQ(itemNames(bar->actions()), QLatin1String(c.items));
        EXPECT_EQ(bar->parentWidget(), docks.value(QLatin1String(c.lookup)));
        // Bars must be neither movable nor floatable, so the layout cannot be dragged apart.
        EXPECT_FALSE(bar->isMovable() || bar->isFloatable());
    }
}

TEST(ToolbarWindow, ButtonsCaptionsHintsGroupsAndDownState) {
    TfrmSlatewiseMain w;
    struct Case {
        const char *name, *caption, *hint;
        int group;
        bool down;
    };
    const Case cases[] = {
        {"btnMouse", "Mouse", "Mouse mode", 1, true},
        {"btnPenEraser", "Presentation", "Presentation mode", 1, false},
        {"btnObjects", "Shapes", "New shapes mode", 1, false},
        {"btnSelect", "Designer", "Design mode", 1, false},
        {"btnRemoveAllObjects", "New", "New document", 0, false},
        {"btnLoad", "Open", "Open document", 0, false},
        {"btnSave", "Save", "Save document", 0, false},
        {"btnInteractivePage", "Chalkon tools", "Show Chalkon tools", 25, false},
        {"btnKeyboard", "Keyboard", "Onscreen keyboard", 0, false},
        {"btnCapture", "Capture", "Capture", 0, false},
        {"btnUndo", "Undo", "Undo", 0, false},
        {"btnRectangle", "Box", "Draw box", 10, false},
        {"btnEllipse", "Ellipses", "Draw ellipses", 10, false},
        {"btnPolygon", "Polygon", "Draw polygon", 10, false},
        {"btnText", "Text box", "Insert text box", 10, false},
        {"btnMemo", "Memo", "Insert memo", 10, false},
        {"btnQuickMove", "Move", "Move shapes", 10, false},
        {"btnLine", "Line", "Draw line", 10, true},
        {"btnPolyline", "Polyline", "Draw polyline", 10, false},
        {"btnAngle", "Angle", "Draw angle", 10, false},
        {"btnLineLabel", "Line with label", "Draw line with label", 10, false},
        {"btnRuler", "Ruller", "Draw ruller", 10, false},
        {"btnInsertBitmap", "Image", "Insert image", 10, false},
        {"btnEraser", "Guma", "Guma", 10, false},
        {"btnTemporaryPaint", "Temporary paint", "Temporary paint", 68, false},
        {"btnPen", "Pen", "Pen", 10, false},
        {"btnHighlighter", "Highlighter", "Highlighter", 10, false},
        {"btnVectObjectLocked", "Lock", "Lock shape", 31, false},
        {"btnVectObjectLockedResizing", "Lock resizing", "Lock resizing", 31, false},
        {"btnVectObjectLockedMoving", "Lock moving", "Lock moving", 31, false},
        {"btnVectSoftShadowEnabled", "Shadow", "Shadow", 30, false},
        {"btnSendToBack", "Send to back", "Move object to the back", 0, false},
        {"btnBringToFront", "Bring to front", "Move shape to the front", 0, false},
        {"btnRemoveObject", "Delete", "Delete selected shapes", 0, false},
        {"btnResizeTo100", "Set original size", "Set original size", 0, false},
        {"btnAlignCenterVert", "Center vertically", "Center selected shapes vertically", 0, false},
        {"btnCopyToClipboard", "Copy", "Copy", 0, false},
        {"btnCutToClipboard", "Cut", "Cut", 0, false},
        {"btnPasteFromClipboard", "Paste", "Paste", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly one action per name, so lookups by name are unambiguous.
        const auto found = w.findChildren<QAction *>(QLatin1String(c.name));
        ASSERT_EQ(found.size(), 1);
        QAction *a = found.first();
        EXPECT_EQ(a->text(), QLatin1String(c.caption));
        EXPECT_EQ(a->toolTip(), QLatin1String(c.hint));
        // A nonzero group implies a checkable action; the group number is read from the action
        // group's "radioGroup" property, and no group counts as 0.
        EXPECT_EQ(a->isCheckable(), c.group != 0);
        EXPECT_EQ(a->isChecked(), c.down);
        EXPECT_EQ(a->actionGroup() ? a->actionGroup()->property("radioGroup").toInt() : 0, c.group);
        // Buttons on bars carry the same name and show the caption to assistive tools.
        for (TSwToolBar *bar : w.Bars()) {
            // Only bars showing the action return a button; actions that exist only in menus are
            // skipped.
            if (QToolButton *b = bar->ButtonFor(a)) {
                EXPECT_EQ(b->objectName(), QLatin1String(c.name));
                EXPECT_EQ(b->accessibleName(), QLatin1String(c.caption));
            }
        }
    }
}

TEST(ToolbarWindow, RadioGroupsKeepOneDownOrAllowAllUp) {
    TfrmSlatewiseMain w;
    // btnSelect and btnMouse share group 1, so checking one releases the other.
    w.btnSelect->trigger();
    EXPECT_TRUE(w.btnSelect->isChecked());
    EXPECT_FALSE(w.btnMouse->isChecked());
    w.btnSelect->trigger(); // a mode cannot be switched off by clicking it again
    EXPECT_TRUE(w.btnSelect->isChecked());

    // The shape buttons act only on a selection.
    EXPECT_FALSE(w.btnVectObjectLocked->isEnabled());
    // Passing true enables the actions that need a selection.
    w.UpdateModeBars(true);
    EXPECT_TRUE(w.btnVectObjectLocked->isEnabled() && w.btnAlignTop->isEnabled() &&
                w.btnRemoveObject->isEnabled());
    w.btnVectObjectLocked->trigger();
    EXPECT_TRUE(w.btnVectObjectLocked->isChecked());
    // Group 31 holds one down at a time yet, unlike the mode group, lets its last one go up.
    w.btnVectObjectLockedMoving->trigger();
    EXPECT_FALSE(w.btnVectObjectLocked->isChecked());
    EXPECT_TRUE(w.btnVectObjectLockedMoving->isChecked());
    w.btnVectObjectLockedMoving->trigger(); // the lock group may be all up
    EXPECT_FALSE(w.btnVectObjectLockedMoving->isChecked());

    // Group 25 has this single action, which toggles on and off by itself.
    w.btnInteractivePage->trigger();
    EXPECT_TRUE(w.btnInteractivePage->isChecked());
    w.btnInteractivePage->trigger();
    EXPECT_FALSE(w.btnInteractivePage->isChecked());

    // Pen and Line share group 10, so the pen releases the line that starts down.
    w.btnPen->trigger();
    EXPECT_TRUE(w.btnPen->isChecked());
    EXPECT_FALSE(w.btnLine->isChecked());
}

TEST(ToolbarWindow, ShapesContextMenu) {
    TfrmSlatewiseMain w;
    EXPECT_EQ(itemNames(w.popDraw->actions()),
              QStringLiteral(
                  "btnBringToFront btnSendToBack btnRemoveObject / [Align and distribute: btnAlignTop "
                  "btnAlignLeft btnAlignRight btnAlignBottom / btnAlignCenterHor btnAlignCenterVert / "
                  "btnSpaceHorizontally btnSpaceVertically] [Resize: btnResizeHorToBigger "
                  "btnResizeHorToSmall / btnResizeVertToBigger btnResizeVertToSmaller / btnResizeTo100] / "
                  "btnCopyToClipboard btnCutToClipboard btnPasteFromClipboard / btnUndo btnRedo / btnVectSoftShadowEnabled / "
                  "btnVectObjectLocked btnVectObjectLockedResizing btnVectObjectLockedMoving / btnKeyboard"));
    // The tray's exit action is named Close1 but shows "Exit".
    EXPECT_EQ(itemNames(w.popTray->actions()), QStringLiteral("mnuTrayHideShow / Close1"));
    EXPECT_EQ(w.mnuTrayHideShow->text(), QStringLiteral("Hide / Show"));
    EXPECT_EQ(w.Close1->text(), QStringLiteral("Exit"));
}

TEST(ToolbarWindow, HideShowParksBelowTheScreenAndBack) {
    TfrmSlatewiseMain w;
    w.show();
    w.move(300, 120);
    // QRect's bottom is the last row, so +1 is the first row below it, then 10 more; a 1080 px
    // desktop at y 0 gives 1079 + 1 + 10 = 1090.
    const int below = QGuiApplication::primaryScreen()->virtualGeometry().bottom() + 1 + 10;
    w.mnuTrayHideShowClick();
    EXPECT_EQ(w.y(), below);
    // Parking changes only the top; x stays at 300.
    EXPECT_EQ(w.x(), 300);
    EXPECT_TRUE(w.isVisible()) << "below the screen is not hidden";
    // A tray double-click returns the window to the top saved when it was parked.
    w.JvTrayIconDblClick();
    EXPECT_EQ(w.pos(), QPoint(300, 120));

    // A top of -1 (a monitor above) is a real place and comes back too.
    w.move(300, -1);
    w.mnuTrayHideShowClick();
    EXPECT_EQ(w.y(), below);
    w.mnuTrayHideShowClick();
    EXPECT_EQ(w.y(), -1);
}

TEST(ToolbarWindow, MinimiseHidesAndHideShowOrSecondStartBringsItBack) {
    TfrmSlatewiseMain w;
    w.show();
    w.setWindowState(Qt::WindowMinimized);
    // Minimising hides the window after the event is processed, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isHidden(); }, 2000));
    w.mnuTrayHideShowClick();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.windowState() & Qt::WindowMinimized);
    // It comes back unminimised at its initial place (496, 0), not a parked position.
    EXPECT_EQ(w.pos(), QPoint(496, 0));

    w.setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isHidden(); }, 2000));
    // A second start with no arguments also shows the hidden window.
    w.JvAppInstancesCmdLineReceived({}, QStringLiteral("/"));
    EXPECT_TRUE(w.isVisible());
}

TEST(ToolbarWindow, CaptionDragMovesAndStopsAtTheDesktopEdge) {
    TfrmSlatewiseMain w;
    w.show();
    const QRect desk = QGuiApplication::primaryScreen()->virtualGeometry();
    const QPoint grab = w.lblCaption->mapToGlobal(QPoint(20, 8));
    sendMouse(w.lblCaption, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    sendMouse(w.lblCaption, QEvent::MouseMove, grab + QPoint(-40, 30), Qt::LeftButton);
    // The window follows the mouse delta: (496, 0) moved by (-40, 30) is (456, 30).
    EXPECT_EQ(w.pos(), QPoint(456, 30));
    sendMouse(w.lblCaption, QEvent::MouseMove, grab + QPoint(5000, -500), Qt::LeftButton);
    // A far move is clamped: the right edge meets the desktop's right and the top its top.
    EXPECT_EQ(w.pos(), QPoint(desk.x() + desk.width() - 277, desk.y()));
    sendMouse(w.lblCaption, QEvent::MouseButtonRelease, grab + QPoint(5000, -500), Qt::NoButton);
    sendMouse(w.lblCaption, QEvent::MouseMove, grab, Qt::NoButton);
    // After release, moves with no button held do nothing.
    EXPECT_EQ(w.pos(), QPoint(desk.x() + desk.width() - 277, desk.y())) << "no drag after release";

    // The header itself drags too.
    const QPoint headerGrab = w.pnlHeader->mapToGlobal(QPoint(100, 18));
    sendMouse(w.pnlHeader, QEvent::MouseButtonPress, headerGrab, Qt::LeftButton);
    sendMouse(w.pnlHeader, QEvent::MouseMove, headerGrab + QPoint(-100, 50), Qt::LeftButton);
    sendMouse(w.pnlHeader, QEvent::MouseButtonRelease, headerGrab + QPoint(-100, 50), Qt::NoButton);
    // From the clamped corner the header drag moves the window 100 px further left.
    EXPECT_EQ(w.pos(), QPoint(desk.x() + desk.width() - 377, 50));
}

TEST(ToolbarWindow, AboutWindowOpensOnceAndClosesForGood) {
    TfrmSlatewiseMain w;
    // A second click must reuse the existing About window instead of making another.
    w.btnAboutClick();
    QPointer<TfrmSlatewiseAbout> about = TfrmSlatewiseAbout::Instance();
    ASSERT_TRUE(about);
    w.btnAboutClick();
    EXPECT_EQ(TfrmSlatewiseAbout::Instance(), about.data());
    EXPECT_EQ(w.findChildren<TfrmSlatewiseAbout *>().size(), 0) << "the About window has no owner";
    EXPECT_EQ(about->size(), QSize(599, 510));
    EXPECT_EQ(about->lblVersion->text(), QStringLiteral("1.00"));
    EXPECT_EQ(about->imgSplash->pixmap().size(), QSize(600, 402));
    EXPECT_TRUE(about->btnAboutClose->isDefault());
    EXPECT_EQ(about->btnAboutClose->text(), QStringLiteral("Close"));
    about->btnAboutClose->click();
    // Closing schedules deletion; delivering the deferred delete now destroys the window, so the
    // guarded pointer turns null and Instance reports none.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(about);
    EXPECT_EQ(TfrmSlatewiseAbout::Instance(), nullptr);
}

TEST(ToolbarWindow, KeyboardButtonStartsTheConfiguredCommandWithoutShell) {
    QTemporaryDir dir;
    // A shell would expand $HOME in this name, so finding the file with the literal text shows
    // none ran.
    const QString marker = dir.filePath(QStringLiteral("started $HOME"));
    QFile conf(dir.filePath(QStringLiteral("board.configuration")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(QStringLiteral("[SLATEWISE]\nKeyboardCommand=touch \"%1\"\n").arg(marker).toUtf8());
    conf.close();
    TSlatewiseConfiguration configuration(dir.filePath(QStringLiteral("board")), dir.path());
    // Configuration points at a stack object, so it is cleared before the test returns to leave no
    // dangling pointer.
    Configuration = &configuration;
    TfrmSlatewiseMain w;
    w.btnKeyboard->trigger();
    // The literal name proves no shell expanded it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 5000));

    QFile conf2(dir.filePath(QStringLiteral("board.configuration")));
    ASSERT_TRUE(conf2.open(QIODevice::WriteOnly));
    conf2.write("[SLATEWISE]\nKeyboardCommand=/nonexistent/keyboard --show\n");
    conf2.close();
    // A command naming a missing program: triggering must neither throw nor show a message.
    TSlatewiseConfiguration missing(dir.filePath(QStringLiteral("board")), dir.path());
    Configuration = &missing;
    w.btnKeyboard->trigger(); // ignored without a word
    Configuration = nullptr;
}

TEST(ToolbarWindow, SecondStartOpensAnExistingFileRelativeToItsFolder) {
    QTemporaryDir dir;
    QFile doc(dir.filePath(QStringLiteral("lesson.slate")));
    writeLesson(doc.fileName());
    TfrmSlatewiseMain w;
    QSignalSpy opened(&w, &TfrmSlatewiseMain::openDocumentRequested);
    // Relative names are resolved against the given folder; only an existing file is opened, so
    // "other.slate" emits nothing.
    w.JvAppInstancesCmdLineReceived({QStringLiteral("lesson.slate")}, dir.path());
    w.JvAppInstancesCmdLineReceived({QStringLiteral("other.slate")}, dir.path());
    // An empty first entry opens nothing, even with an existing file after it.
    w.JvAppInstancesCmdLineReceived({QString(), QStringLiteral("lesson.slate")}, dir.path());
    w.JvAppInstancesCmdLineReceived({dir.path()}, QStringLiteral("/")); // a folder is no document
    ASSERT_EQ(opened.size(), 1);
    // The emitted path is absolute, not the relative name that was received.
    EXPECT_EQ(opened.at(0).at(0).toString(), QFileInfo(doc).absoluteFilePath());
}

TEST(ToolbarWindow, CommandLineDocumentOpensOnTheFirstShowingOnly) {
    QTemporaryDir dir;
    QFile doc(dir.filePath(QStringLiteral("start.slate")));
    writeLesson(doc.fileName());
    TfrmSlatewiseMain w({doc.fileName()});
    QSignalSpy opened(&w, &TfrmSlatewiseMain::openDocumentRequested);
    // The activation timer starts on the first show, and the command-line document opens when its
    // one-second interval fires.
    EXPECT_FALSE(w.tmrActivateTaskBar->isActive());
    w.show();
    EXPECT_TRUE(w.tmrActivateTaskBar->isActive());
    EXPECT_EQ(w.tmrActivateTaskBar->interval(), 1000);
    ASSERT_TRUE(opened.wait(3000));
    w.hide();
    w.show();
    // A later show does not restart the timer, so the document is opened once.
    EXPECT_FALSE(w.tmrActivateTaskBar->isActive());
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(w.tmrHideSplash->interval() == 2000);
}

TEST(ToolbarWindow, SlideAwayAndRestore) {
    TfrmSlatewiseMain w;
    w.show();
    w.move(200, 77);
    w.SlideToolbarAway();
    // SlideToolbarAway saves the current top in GrabTop and moves the window below the screen;
    // RestoreToolbarPosition uses it to put the window back.
    EXPECT_EQ(w.GrabTop, 77);
    EXPECT_GT(w.y(), QGuiApplication::primaryScreen()->geometry().bottom());
    w.RestoreToolbarPosition();
    EXPECT_EQ(w.pos(), QPoint(200, 77));
}
