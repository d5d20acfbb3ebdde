// The pages panel with real widgets over a real document. A small binding stands in for the
// document commands: it stores a vector layer (the drawing) into the current page before the
// page changes, shows the page again after every change and tells the panel, as the program's
// own binding does.
#include "busy.h"
#include "colorpalette.h"
#include "frmslatewisepages.h"
#include "kxpagecontrol.h"
#include "kxthumbnailview.h"
#include "swdocument.h"
#include "swpage.h"
#include "vectorlayer.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Returns a filled red box with both brush and pen red, 600 x 400 at (200, 200) in page units, so
// a page thumbnail shows a solid red patch rather than only an outline.
VectObject redBox() {
    VectObject box;
    box.kind = vkBox;
    box.left = 200;
    box.top = 200;
    box.width = 600;
    box.height = 400;
    box.brushColor = swRgb(255, 0, 0);
    box.penColor = swRgb(255, 0, 0);
    return box;
}

// Sends a left press and then a release through sendEvent, so the widget has handled the whole
// click when this returns. The release carries NoButton as its buttons because nothing is held
// after it. at is in widget coordinates, and the global position is mapped from it.
void click(QWidget *widget, const QPoint &at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// Item rectangles are in viewport coordinates, so the click goes to the viewport at the centre of
// the item's cell.
void clickThumbnail(TkxThumbnailView *view, int index) {
    click(view->viewport(), view->visualItemRect(view->item(index)).center());
}

// Uses integer halves: a 77 x 43 thumbnail is sampled at (38, 21).
QColor centreOf(const QImage &image) {
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Compares red, green and blue each within the tolerance and ignores alpha, since a scaled
// thumbnail need not reproduce a colour exactly.
bool near(const QColor &a, const QColor &b, int tolerance = 6) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// Each test gets a fresh document in its own temporary folder and a shown panel bound to it.
// drawing is the single on-screen vector layer, and changes and beforeEvents record what the
// binding saw.
class PagesPanel : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        // The trailing slash is added because the document is given a folder path.
        doc = std::make_unique<TSWDocument>(temp.path() + QLatin1Char('/'));
        // Before the page changes, the layer's contents are written into the page being left, so
        // each page keeps its own objects across switches.
        doc->OnBeforeCurrentPageChange = [this](TSWDocument *d) {
            ++beforeEvents;
            d->CurrentPage()->StoreObjects(&drawing);
        };
        // Logs every change type in order. For a page switch or a full reload it then loads the
        // new current page's objects into the layer, and it always redraws the panel. When
        // throwOnChange is set it throws before doing any of that, which the busy test relies on.
        doc->OnDocumentChanged = [this](TSWDocument *d, TSWChangeType type) {
            changes << int(type);
            if (throwOnChange)
                throw std::runtime_error("binding failed");
            if (type == docCurrentPage || type == pageAll)
                d->CurrentPage()->RestoreObjects(&drawing);
            panel->ShowPage(d->CurrentPage());
        };
        // The lambda above dereferences panel, so the panel is created before SetDocument connects
        // the two. Events raised during set-up are discarded by the clearing below, so each test
        // sees only its own.
        panel = std::make_unique<TfrmSlatewisePages>();
        panel->OnShowMessage = [this](const QString &text) { messages << text; };
        panel->SetDocument(doc.get());
        panel->show();
        changes.clear();
        beforeEvents = 0;
    }
    void TearDown() override {
        // The panel is destroyed first because it was given a raw pointer to the document.
        panel.reset();
        doc.reset();
    }

    // Presses the panel's own add button until the count reaches total, and does nothing when it
    // already does. It then clears the logs so only the test's later steps are counted. Each add
    // makes the new page current, so after addPages(3) the third page is current.
    void addPages(int total) {
        while (doc->PageCount() < total)
            panel->btnPageAddClick();
        changes.clear();
        beforeEvents = 0;
    }

    // Saves a solid single-colour picture, 40 x 30 by default, in the temporary folder and returns
    // its path. QImage picks the format from the name's suffix.
    QString writePicture(const QString &name, const QColor &colour, const QSize &size = QSize(40, 30)) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = temp.filePath(name);
        picture.save(path);
        return path;
    }

    QTemporaryDir temp;
    std::unique_ptr<TSWDocument> doc;
    std::unique_ptr<TfrmSlatewisePages> panel;
    VectorLayer drawing;
    // Change types are kept as ints in arrival order, so tests can compare a whole sequence or
    // count one type.
    QList<int> changes;
    int beforeEvents = 0;
    // When set, the binding throws from every document change.
    bool throwOnChange = false;
    QStringList messages;
};

} // namespace

// Expected layout: the 200-wide panel spans the screen height. The upper tab control is
// right-aligned in a 92-high strip (x = 200 - 137 = 63), and the lower container starts 12 pixels
// below it, at y = 104.
TEST_F(PagesPanel, WindowAndComponentsAsDesigned) {
    EXPECT_TRUE(panel->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(panel->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(panel->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(panel->windowFlags() & Qt::X11BypassWindowManagerHint);
    EXPECT_EQ(panel->width(), 200);
    EXPECT_EQ(panel->height(), QGuiApplication::primaryScreen()->geometry().height());
    EXPECT_EQ(panel->pnlBackgroundContainer->geometry(), QRect(0, 0, 200, 92));
    EXPECT_EQ(panel->pgctrlBackground->geometry(), QRect(200 - 137, 0, 137, 92));
    EXPECT_EQ(panel->pgctrlBackground->TabWidth(), 30);
    EXPECT_EQ(panel->pgctrlPagesAndImages->TabWidth(), 24);
    EXPECT_EQ(panel->pnlPagesAndImagesContainer->y(), 92 + 12);
    EXPECT_EQ(panel->imgBackgroundImagePreview->size(), QSize(98, 57));
    // 40 colours at 8 per row make 5 rows.
    EXPECT_EQ(panel->mbcpBacgroundColor->Colors().size(), 40);
    EXPECT_EQ(panel->mbcpBacgroundColor->CellsPerRow(), 8);
    EXPECT_EQ(panel->mbcpBacgroundColor->Colors().at(10), 0x00C00000u);
    EXPECT_EQ(panel->mbcpBacgroundColor->Colors().at(33), 0x00FFFFFFu);
    // Tab 2 of the background control is hidden from the start.
    EXPECT_FALSE(panel->pgctrlBackground->TabVisible(2));
    EXPECT_EQ(panel->pgctrlPagesAndImages->ActivePageIndex(), 0);
    EXPECT_TRUE(panel->btnBackgroundImageStyleStretch->isChecked());
    EXPECT_TRUE(panel->btnBackgroundImageStyleStretch->actionGroup()->isExclusive());
    // Pairs each toolbar action with its expected tooltip text.
    const struct {
        QAction *button;
        const char *hint;
    } hints[] = {{panel->btnBackgroundImageLoad, "Load background image"},
                 {panel->btnBackgroundImageStyleNormal, "Normal"},
                 {panel->btnBackgroundImageStyleStretch, "Stretch"},
                 {panel->btnBackgroundImageStyleTile, "Tile"},
                 {panel->btnPageAdd, "New page"},
                 {panel->btnPageDel, "Delete page"},
                 {panel->btnPageDuplicate, "Duplicate page"}};
    for (const auto &h : hints)
        EXPECT_EQ(h.button->toolTip(), QLatin1String(h.hint));
    EXPECT_EQ(panel->barBackgroundImage->windowTitle(), QStringLiteral("Background image"));
    EXPECT_EQ(panel->barPages->windowTitle(), QStringLiteral("Pages"));
    // No part of the window takes the keyboard from the drawing.
    for (QWidget *w : panel->findChildren<QWidget *>())
        EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << w->objectName().toStdString();
    // A close request is refused.
    EXPECT_FALSE(panel->close());
    EXPECT_TRUE(panel->isVisible());
}

// The expected heights agree with a 77-pixel-wide thumbnail scaled by height / width. For example,
// 77 × 768 / 1024 = 57.75 gives 58, and 77 × 1024 / 1280 = 61.6 gives 62. A zero width yields 0
// instead of a division by zero.
TEST_F(PagesPanel, ThumbnailHeightFollowsThePageProportions) {
    const struct {
        int w, h, thumb;
    } cases[] = {{1920, 1080, 43}, {1024, 768, 58}, {1280, 1024, 62}, {154, 5, 2}, {0, 768, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(TfrmSlatewisePages::ThumbnailHeightFor(c.w, c.h), c.thumb) << c.w << "x" << c.h;
    panel->RebuildThumbnails();
    // Thumbnails need not be ready when RebuildThumbnails returns, so this waits for all of them
    // before any is read.
    panel->WaitForThumbnails();
    // 43 is also what the 1920 x 1080 row above gives.
    EXPECT_EQ(panel->iemvPageThumbnails->ThumbnailSize(), QSize(77, 43));
    EXPECT_EQ(panel->iemvPageThumbnails->ThumbnailImage(0).size(), QSize(77, 43));
}

// With a single page, delete is disabled, and calling its handler directly is still a no-op. An
// added page goes right after the current one and becomes current and selected. Deleting it
// returns to one page with delete disabled again and no busy window left behind.
TEST_F(PagesPanel, DeleteIsOfferedOnlyWithMoreThanOnePage) {
    panel->ShowPage(doc->CurrentPage());
    EXPECT_FALSE(panel->btnPageDel->isEnabled());
    panel->btnPageDelClick();
    EXPECT_EQ(doc->PageCount(), 1);
    panel->btnPageAddClick();
    ASSERT_EQ(doc->PageCount(), 2);
    EXPECT_EQ(doc->CurrentPageIndex(), 1);
    EXPECT_TRUE(panel->btnPageDel->isEnabled());
    EXPECT_EQ(panel->iemvPageThumbnails->count(), 2);
    EXPECT_EQ(panel->iemvPageThumbnails->SelectedIndex(), 1);
    panel->btnPageDelClick();
    EXPECT_EQ(doc->PageCount(), 1);
    EXPECT_EQ(panel->iemvPageThumbnails->count(), 1);
    EXPECT_FALSE(panel->btnPageDel->isEnabled());
    EXPECT_FALSE(IsBusy());
}

TEST_F(PagesPanel, ThumbnailClicksSwitchPagesAndKeepEachPagesObjects) {
    addPages(2);
    // Page 2 is current: draw a box on it.
    drawing.addObject(redBox());
    // Leaving page 2 makes the binding store the box into it and load page 1's empty objects.
    // Clicking back later loads the box again.
    clickThumbnail(panel->iemvPageThumbnails, 0);
    EXPECT_EQ(doc->CurrentPageIndex(), 0);
    EXPECT_EQ(drawing.objectCount(), 0);
    EXPECT_FALSE(IsBusy());
    // The page left behind shows its box in its thumbnail.
    panel->WaitForThumbnails();
    const QImage second = panel->iemvPageThumbnails->ThumbnailImage(1);
    // If the page is 1920 x 1080, the box spanning 200–800 by 200–600 scales by 77/1920 to roughly
    // x 8–32 and y 8–24, so pixel (15, 15) lies inside it.
    EXPECT_TRUE(near(second.pixelColor(15, 15), QColor(255, 0, 0)))
        << second.pixelColor(15, 15).name().toStdString();
    EXPECT_EQ(panel->iemvPageThumbnails->SelectedIndex(), 0);
    clickThumbnail(panel->iemvPageThumbnails, 1);
    EXPECT_EQ(doc->CurrentPageIndex(), 1);
    EXPECT_EQ(drawing.objectCount(), 1);
    EXPECT_EQ(panel->iemvPageThumbnails->SelectedIndex(), 1);
}

// Clicking the thumbnail of the page that is already current still raises one before-change event,
// one docCurrentPage change and one pageIEV change, and leaves the index at 1.
TEST_F(PagesPanel, ClickingTheCurrentThumbnailStillRunsTheWholeSwitch) {
    addPages(2);
    doc->SetModified();
    clickThumbnail(panel->iemvPageThumbnails, 1);
    EXPECT_EQ(beforeEvents, 1);
    EXPECT_EQ(changes.count(docCurrentPage), 1);
    EXPECT_EQ(changes.count(pageIEV), 1);
    EXPECT_EQ(doc->CurrentPageIndex(), 1);
}

// After ShowPage the colour tab, index 1, is active for a fresh page. Clicking a palette cell
// applies that colour at once, with exactly one pageBackgroundColor change.
TEST_F(PagesPanel, PaletteColourChangesThePageAtOnceAndItsThumbnail) {
    panel->ShowPage(doc->CurrentPage());
    ASSERT_EQ(panel->pgctrlBackground->ActivePageIndex(), 1);
    TColorPalette *palette = panel->mbcpBacgroundColor;
    const int blue = palette->Colors().indexOf(0x00FF0000u);
    ASSERT_GE(blue, 0);
    click(palette, palette->CellRect(blue).center());
    EXPECT_EQ(doc->CurrentPage()->BackgroundColor(), 0x00FF0000u);
    EXPECT_EQ(changes, QList<int>({pageBackgroundColor}));
    panel->WaitForThumbnails();
    // The test expects the palette value 0x00FF0000 to draw as pure blue.
    EXPECT_TRUE(near(centreOf(panel->iemvPageThumbnails->ThumbnailImage(0)), QColor(0, 0, 255)));
    EXPECT_EQ(palette->SelectedColor(), 0x00FF0000u);
}

// Choosing the picture tab switches the page to StylePicture even though it has no image. The
// three style actions stay disabled until a picture is loaded.
TEST_F(PagesPanel, PictureTabWithoutPictureKeepsStyleButtonsOffUntilOneIsLoaded) {
    panel->ShowPage(doc->CurrentPage());
    TkxPageControl *tabs = panel->pgctrlBackground;
    click(tabs, tabs->TabRect(0).center());
    EXPECT_EQ(tabs->ActivePageIndex(), 0);
    EXPECT_EQ(doc->CurrentPage()->BackgroundStyle(), TSWPage::StylePicture);
    for (QAction *b : {panel->btnBackgroundImageStyleNormal, panel->btnBackgroundImageStyleStretch,
                       panel->btnBackgroundImageStyleTile})
        EXPECT_FALSE(b->isEnabled());
    // The click only changed the tab: the control stays unfolded.
    EXPECT_EQ(tabs->width(), 137);

    const QString green = writePicture(QStringLiteral("green.png"), Qt::green);
    // ChooseBackgroundImage replaces the file dialog; here it returns the green picture's path.
    panel->ChooseBackgroundImage = [green] { return green; };
    panel->btnBackgroundImageLoadClick();
    EXPECT_FALSE(doc->CurrentPage()->BackgroundImage().isNull());
    EXPECT_TRUE(panel->btnBackgroundImageStyleTile->isEnabled());
    EXPECT_FALSE(panel->imgBackgroundImagePreview->pixmap().isNull());
    panel->WaitForThumbnails();
    EXPECT_TRUE(near(centreOf(panel->iemvPageThumbnails->ThumbnailImage(0)), QColor(0, 255, 0)));
    // The style actions are exclusive, so triggering Normal selects it alone.
    panel->btnBackgroundImageStyleNormal->trigger();
    EXPECT_EQ(doc->CurrentPage()->BackgroundImageStyle(), TSWPage::ImageNormal);
    // Back to the colour tab: the page shows its colour again.
    click(tabs, tabs->TabRect(1).center());
    EXPECT_EQ(doc->CurrentPage()->BackgroundStyle(), TSWPage::StyleColor);
}

// A file named .png that holds text cannot be read. The result is one message through
// OnShowMessage, no background image and no logged change. An empty path from the chooser counts
// as cancelling and produces no message.
TEST_F(PagesPanel, UnreadablePictureIsReportedAndChangesNothing) {
    const QString bad = temp.filePath(QStringLiteral("bad.png"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    panel->ChooseBackgroundImage = [bad] { return bad; };
    panel->btnBackgroundImageLoadClick();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(doc->CurrentPage()->BackgroundImage().isNull());
    EXPECT_TRUE(changes.isEmpty());
    // Cancelling the dialog does nothing at all.
    panel->ChooseBackgroundImage = [] { return QString(); };
    panel->btnBackgroundImageLoadClick();
    EXPECT_EQ(messages.size(), 1);
}

// While hidden, tab 2 has an empty rectangle and ChooseTab returns false. Once it is made visible,
// ChooseTab and a click still leave it inactive and the page's style at StyleColor.
TEST_F(PagesPanel, TemplateTabIsNeverSelectable) {
    TkxPageControl *tabs = panel->pgctrlBackground;
    EXPECT_TRUE(tabs->TabRect(2).isEmpty());
    EXPECT_FALSE(tabs->ChooseTab(2));
    // Even were the tab shown, the panel refuses the change.
    tabs->SetTabVisible(2, true);
    EXPECT_FALSE(tabs->ChooseTab(2));
    click(tabs, tabs->TabRect(2).center());
    EXPECT_NE(tabs->ActivePageIndex(), 2);
    EXPECT_EQ(doc->CurrentPage()->BackgroundStyle(), TSWPage::StyleColor);
}

// Clicking the active tab folds the upper control to its 30-pixel tab strip. Its right edge stays
// at x = 199, so it shrinks towards the panel's edge. A second click restores the width of 137.
TEST_F(PagesPanel, ClickingTheActiveTabFoldsAndUnfolds) {
    TkxPageControl *upper = panel->pgctrlBackground;
    const QPoint activeTab = upper->TabRect(upper->ActivePageIndex()).center();
    click(upper, activeTab);
    EXPECT_EQ(upper->width(), 30);
    EXPECT_EQ(upper->geometry().right(), 199);
    // Only the tabs show now: the window is cut away beside them.
    EXPECT_FALSE(panel->VisibleRegion().contains(QPoint(150, 80)));
    // The tab centre is in the control's coordinates, so it is offset by the control's top-left to
    // test it in panel coordinates.
    EXPECT_TRUE(panel->VisibleRegion().contains(upper->geometry().topLeft() + activeTab));
    click(upper, activeTab);
    EXPECT_EQ(upper->width(), 137);
    EXPECT_TRUE(panel->VisibleRegion().contains(QPoint(150, 80)));

    // The lower control folds the same way, to its own 24-pixel strip.
    TkxPageControl *lower = panel->pgctrlPagesAndImages;
    const QPoint pagesTab = lower->TabRect(0).center();
    click(lower, pagesTab);
    EXPECT_EQ(lower->width(), 24);
    click(lower, pagesTab);
    EXPECT_EQ(lower->width(), 137);
    EXPECT_EQ(lower->geometry().right(), 199);
}

// The lower container starts 110 high and grows with the thumbnails so that every item fits. It
// stops at room, the distance from its top to the panel's bottom, where the page control is also
// room high. Deleting back to one page returns it to 110.
TEST_F(PagesPanel, LowerPartGrowsWithPagesBetweenItsMinimumAndTheScreenBottom) {
    panel->RebuildThumbnails();
    QWidget *container = panel->pnlPagesAndImagesContainer;
    EXPECT_EQ(container->height(), 110);
    const int room = panel->height() - container->y();
    addPages(3);
    EXPECT_GT(container->height(), 110);
    EXPECT_LT(container->height(), room);
    // Every thumbnail fits without scrolling.
    const QRect last = panel->iemvPageThumbnails->visualItemRect(panel->iemvPageThumbnails->item(2));
    // visualItemRect is in viewport coordinates, so comparing its bottom with the viewport height
    // checks that the third item is fully visible.
    EXPECT_LE(last.bottom(), panel->iemvPageThumbnails->viewport()->height());
    addPages(30);
    EXPECT_EQ(container->height(), room);
    EXPECT_EQ(panel->pgctrlPagesAndImages->height(), room);
    // Deletes through the button until one page remains, since delete is disabled at one page.
    while (doc->PageCount() > 1)
        panel->btnPageDelClick();
    EXPECT_EQ(container->height(), 110);
}

// With three pages, clicking thumbnail 1 makes the second page the source. The box is only added
// to the layer, never stored, so finding it on the copy shows that duplicating first stores the
// layer into the source.
TEST_F(PagesPanel, DuplicatePageCopiesEverythingRightAfterTheCurrentPage) {
    addPages(3);
    clickThumbnail(panel->iemvPageThumbnails, 1);
    TSWPage *source = doc->CurrentPage();
    const QString photo = writePicture(QStringLiteral("photo.png"), Qt::yellow);
    ASSERT_TRUE(panel->LoadBackgroundImageFile(photo));
    source->SetBackgroundImageStyle(TSWPage::ImageTile);
    source->SetBackgroundColor(0x00123456);
    // A file placed in the source's page images folder counts as one of its custom images. The
    // copy must get its own folder holding a file of the same name.
    ASSERT_TRUE(QFile::copy(photo, source->PageImagesFolder() + QStringLiteral("sun.png")));
    drawing.addObject(redBox());
    // third is kept to check that the page after the source moves from index 2 to 3.
    TSWPage *third = doc->GetPage(2);

    // Duplicating inserts the copy at index 2, right after the source, and makes it current.
    panel->btnPageDuplicateClick();
    ASSERT_EQ(doc->PageCount(), 4);
    EXPECT_EQ(doc->CurrentPageIndex(), 2);
    TSWPage *copy = doc->CurrentPage();
    EXPECT_NE(copy, source);
    EXPECT_EQ(doc->GetPage(1), source);
    EXPECT_EQ(doc->GetPage(3), third);
    EXPECT_EQ(copy->BackgroundStyle(), TSWPage::StylePicture);
    EXPECT_EQ(copy->BackgroundImageStyle(), TSWPage::ImageTile);
    EXPECT_EQ(copy->BackgroundColor(), 0x00123456u);
    EXPECT_EQ(copy->BackgroundImage(), source->BackgroundImage());
    // The objects drawn on the source before duplicating are on the copy, and on screen.
    EXPECT_EQ(copy->IEVData(), source->IEVData());
    EXPECT_FALSE(copy->IEVData().isEmpty());
    EXPECT_EQ(drawing.objectCount(), 1);
    ASSERT_EQ(copy->CustomImageCount(), 1);
    EXPECT_NE(copy->PageImagesFolder(), source->PageImagesFolder());
    EXPECT_EQ(QFileInfo(copy->GetCustomImageFile(0)).fileName(), QStringLiteral("sun.png"));
    EXPECT_EQ(panel->iemvPageThumbnails->count(), 4);
    EXPECT_EQ(panel->iemvPageThumbnails->SelectedIndex(), 2);
    EXPECT_TRUE(doc->Modified());
    // Drawing on the copy leaves the source alone.
    drawing.removeAllObjects();
    // The layer was cleared while the copy is current, so leaving it stores the empty layer into
    // the copy and loads the source's box. The two pages' object data then differ.
    clickThumbnail(panel->iemvPageThumbnails, 1);
    EXPECT_EQ(drawing.objectCount(), 1);
    EXPECT_TRUE(copy->IEVData() != source->IEVData());
}

TEST_F(PagesPanel, FillingTheControlsNeverSwitchesPages) {
    addPages(3);
    clickThumbnail(panel->iemvPageThumbnails, 1);
    // Clears the logs after the click so that the ShowPage and rebuild below are checked on their
    // own.
    changes.clear();
    beforeEvents = 0;
    // A stale column (as after reading another document) is rebuilt inside ShowPage; the
    // nested ShowPage and every selection made meanwhile must not change the page.
    panel->iemvPageThumbnails->clear();
    panel->ShowPage(doc->CurrentPage());
    panel->RebuildThumbnails();
    EXPECT_EQ(beforeEvents, 0);
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(doc->CurrentPageIndex(), 1);
    EXPECT_EQ(panel->iemvPageThumbnails->SelectedIndex(), 1);
    // Showing is false again once ShowPage has returned.
    EXPECT_FALSE(panel->Showing());
    // A selection signal of the view is not a click.
    emit panel->iemvPageThumbnails->itemSelectionChanged();
    // Changing the current row from code does not switch the page either.
    panel->iemvPageThumbnails->setCurrentRow(2);
    EXPECT_EQ(doc->CurrentPageIndex(), 1);
}

// While the busy window is up, add, duplicate and thumbnail clicks do nothing: there is still one
// page and no before-change event. Once busy is hidden, a throwing binding propagates out of both
// the add handler and the thumbnail handler. The busy window is still closed afterwards, and the
// panel is no longer Showing.
TEST_F(PagesPanel, PageCommandsWaitWhileBusyAndAlwaysCloseTheBusyWindow) {
    ShowBusy(QStringLiteral("Loading file..."), bkLoading);
    panel->btnPageAddClick();
    panel->btnPageDuplicateClick();
    clickThumbnail(panel->iemvPageThumbnails, 0);
    EXPECT_EQ(doc->PageCount(), 1);
    EXPECT_EQ(beforeEvents, 0);
    HideBusy();
    ASSERT_FALSE(IsBusy());

    throwOnChange = true;
    EXPECT_THROW(panel->btnPageAddClick(), std::runtime_error);
    EXPECT_FALSE(IsBusy());
    // The handler itself: an exception thrown through Qt's mouse event delivery would leave
    // Qt's own event bookkeeping behind, which is not what this test is about.
    EXPECT_THROW(panel->iemvPageThumbnailsImageSelect(0), std::runtime_error);
    EXPECT_FALSE(IsBusy());
    EXPECT_FALSE(panel->Showing());
}

// After addPages(3) the third page is current. Its colour is set three times before any drawing is
// done, then one page is deleted and one added while thumbnails may still be pending. Every
// thumbnail's centre must match its own page's final colour, with none left pending.
TEST_F(PagesPanel, ThumbnailsDrawnMeanwhileShowTheNewestStateOfTheirOwnPage) {
    addPages(3);
    panel->WaitForThumbnails();
    // Several changes before any drawing is done: the last one wins.
    for (SwColor colour : {0x000000FFu, 0x0000FF00u, 0x00FF0000u})
        doc->CurrentPage()->SetBackgroundColor(colour);
    // A page deleted and one added while their thumbnails are being drawn.
    panel->btnPageDelClick();
    panel->btnPageAddClick();
    doc->CurrentPage()->SetBackgroundColor(0x0000FFFF);
    panel->WaitForThumbnails();
    ASSERT_EQ(panel->iemvPageThumbnails->count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(near(centreOf(panel->iemvPageThumbnails->ThumbnailImage(i)),
                         swToQColor(doc->GetPage(i)->BackgroundColor())))
            << i;
    // The added page sits at index 2 and was current when its colour was set.
    EXPECT_EQ(doc->GetPage(2)->BackgroundColor(), 0x0000FFFFu);
    EXPECT_EQ(panel->PendingThumbnails(), 0);
}

// The panel is hidden, then the document is cleared under SetUpdating. Showing the panel again
// raises exactly one pageAll change and leaves Modified false. It also selects the 0x00FFFFFF cell
// and lists one thumbnail.
TEST_F(PagesPanel, ShowingThePanelShowsThePageInFullWithoutChangingTheLesson) {
    panel->hide();
    // The colour and the extra page exist only so that the cleared state can be told apart.
    doc->CurrentPage()->SetBackgroundColor(0x0000FF00);
    doc->AddPage();
    // A lesson just read: nothing changed yet.
    doc->SetUpdating(true);
    doc->Clear(true);
    doc->SetUpdating(false);
    ASSERT_FALSE(doc->Modified());
    changes.clear();
    panel->show();
    EXPECT_EQ(changes, QList<int>({pageAll}));
    EXPECT_FALSE(doc->Modified());
    EXPECT_EQ(panel->mbcpBacgroundColor->SelectedColor(), 0x00FFFFFFu);
    EXPECT_EQ(panel->iemvPageThumbnails->count(), 1);
}

// DraggedFile returns the path only for data made by MakeDragData whose source is a
// TkxThumbnailView. Another widget, a null source, or plain text holding the same path each give
// an empty string. The caller owns the data returned by MakeDragData.
TEST(ThumbnailView, DragsAreTakenOnlyFromThumbnailViews) {
    TkxThumbnailView view;
    QWidget other;
    std::unique_ptr<QMimeData> mime(TkxThumbnailView::MakeDragData(QStringLiteral("/pictures/sun.png")));
    EXPECT_EQ(TkxThumbnailView::DraggedFile(&view, mime.get()), QStringLiteral("/pictures/sun.png"));
    EXPECT_TRUE(TkxThumbnailView::DraggedFile(&other, mime.get()).isEmpty());
    EXPECT_TRUE(TkxThumbnailView::DraggedFile(nullptr, mime.get()).isEmpty());
    QMimeData text;
    text.setText(QStringLiteral("/pictures/sun.png"));
    EXPECT_TRUE(TkxThumbnailView::DraggedFile(&view, &text).isEmpty());
}

// The file's content decides, not its suffix: notes.png holds text, so AppendFile refuses it.
TEST(ThumbnailView, FilesThatAreNotPicturesAreLeftOut) {
    QTemporaryDir temp;
    QImage picture(300, 100, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(temp.filePath(QStringLiteral("wide.png"))));
    QFile text(temp.filePath(QStringLiteral("notes.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("hello");
    text.close();
    TkxThumbnailView view;
    view.SetThumbnailSize(QSize(72, 65));
    EXPECT_TRUE(view.AppendFile(temp.filePath(QStringLiteral("wide.png"))));
    EXPECT_FALSE(view.AppendFile(temp.filePath(QStringLiteral("notes.png"))));
    ASSERT_EQ(view.count(), 1);
    EXPECT_EQ(view.FileName(0), temp.filePath(QStringLiteral("wide.png")));
    // Proportions kept inside the thumbnail size.
    EXPECT_EQ(view.ThumbnailImage(0).size(), QSize(72, 24));
}
