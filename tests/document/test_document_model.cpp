/*
 * Tests the page document model through RecordedDocument, which wraps a TSWDocument and logs its
 * notifications as strings: "before N" carries the current page index when the before-change event
 * fires, and "changed K I" carries a change kind and a page index. The tests cover adding,
 * inserting, deleting and selecting pages, the order of those events, the Modified and Updating
 * flags, and Clear. They also cover the per-page image folders under the document's temp folder,
 * storing vector objects as an IEV byte stream, and rendering with its cache. Each test builds a
 * fresh document, so no state is shared between tests.
 */
#include "documenttestutil.h"
#include "swpage.h"
#include "vectbuilders.h"
#include "vectorlayer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Appends pages until the document holds total pages and does nothing if it already has that many.
// Because AddPage makes each new page current, the last page ends up shown. Clearing the log
// afterwards means a test's expectations see only the events its own calls raised.
void addPages(RecordedDocument &d, int total) {
    while (d->PageCount() < total)
        d->AddPage();
    d.events.clear();
}

// A failed ASSERT inside a void helper returns only from the helper, so the calling test keeps
// running and its later checks report the missing file.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// A new document starts with one white page and a plain background image style, no picture and no
// stored objects; the page points back at its owning document.
TEST(DocumentModel, NewDocumentHasOneWhitePageAndIsUnmodified) {
    RecordedDocument d;
    ASSERT_EQ(d->PageCount(), 1);
    EXPECT_EQ(d->CurrentPageIndex(), 0);
    EXPECT_FALSE(d->Modified());
    EXPECT_FALSE(d->Updating());
    EXPECT_EQ(d->FileName(), QStringLiteral("Document1.slate"));
    EXPECT_EQ(d->ID(), QStringLiteral("SLATW"));
    const TSWPage *page = d->CurrentPage();
    EXPECT_EQ(page->BackgroundStyle(), 0);
    EXPECT_EQ(page->BackgroundColor(), 0x00FFFFFFu);
    EXPECT_EQ(page->BackgroundImageStyle(), 1);
    EXPECT_TRUE(page->BackgroundImage().isNull());
    EXPECT_TRUE(page->IEVData().isEmpty());
    EXPECT_EQ(page->Document(), d.doc.get());
}

// AddPage raises two before-change events while the old index 0 is still current, then one change
// event with the new page's index 1, since the appended page becomes current.
TEST(DocumentModel, AddPageRaisesBeforeChangeTwiceThenCurrentPage) {
    RecordedDocument d;
    TSWPage *page = d->AddPage();
    EXPECT_EQ(d.events, QStringList({"before 0", "before 0", "changed 7 1"}));
    EXPECT_EQ(d->PageCount(), 2);
    EXPECT_EQ(d->CurrentPage(), page);
    EXPECT_EQ(d->GetPage(1), page);
    EXPECT_TRUE(d->Modified());
}

// Each case deletes the page that is currently shown. For example, "last of three" removes index
// 2, so the shown index must move to 1: a before event reports the old index 2 and the change
// event reports 1. In "first of three" the index stays 0 but now shows former page 1, so only the
// change event fires. Deleting the sole page is refused: no events, no change to Modified, and its
// folder survives.
TEST(DocumentModel, DeletePageCases) {
    struct Case {
        const char *name;
        int pages;
        int index;
        QStringList events;
        int remaining;
        int current;
        int formerIndexShown; // which former page is now current
        bool modified;
    };
    const Case cases[] = {
        {"only page", 1, 0, {}, 1, 0, 0, false},
        {"first of three", 3, 0, {"changed 7 0"}, 2, 0, 1, true},
        {"last of three", 3, 2, {"before 2", "changed 7 1"}, 2, 1, 1, true},
        {"middle of three", 3, 1, {"changed 7 1"}, 2, 1, 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordedDocument d;
        addPages(d, c.pages);
        d->SetCurrentPageIndex(c.index);
        d.events.clear();
        std::vector<TSWPage *> before;
        for (int i = 0; i < d->PageCount(); ++i)
            before.push_back(d->GetPage(i));
        // Putting a file in the doomed page's folder makes DeletePage remove a folder that is not
        // empty; asking for the folder also creates it.
        const QString doomedFolder = before[size_t(c.index)]->PageImagesFolder();
        writeFile(doomedFolder + "picture.png", "x");
        // Clear() marks the document unmodified; start from there.
        const bool wasModified = d->Modified();
        if (c.pages == 1) {
            ASSERT_FALSE(wasModified);
        }

        // The last page must still be in the document while the owner stores into it.
        int countAtBefore = -1;
        TSWPage *currentAtBefore = nullptr;
        // Replaces the recorder's handler but keeps its "before N" format, and also captures the
        // page count and current page at that moment. The test requires these to still be the
        // original count and the doomed page.
        d->OnBeforeCurrentPageChange = [&](TSWDocument *doc) {
            d.events << QStringLiteral("before %1").arg(doc->CurrentPageIndex());
            countAtBefore = doc->PageCount();
            currentAtBefore = doc->CurrentPage();
        };
        d->DeletePage(c.index);

        EXPECT_EQ(d.events, c.events);
        EXPECT_EQ(d->PageCount(), c.remaining);
        EXPECT_EQ(d->CurrentPageIndex(), c.current);
        EXPECT_EQ(d->CurrentPage(), before[size_t(c.formerIndexShown)]);
        // addPages can leave the document modified already, so the expected flag is the case's
        // value or-ed with the starting state.
        EXPECT_EQ(d->Modified(), c.modified || wasModified);
        // The count and page captured in the handler are only meaningful when a before event
        // actually fired, which "last of three" needs and the other cases do not.
        if (!c.events.isEmpty() && c.events.first().startsWith("before")) {
            EXPECT_EQ(countAtBefore, c.pages);
            EXPECT_EQ(currentAtBefore, before[size_t(c.index)]);
        }
        EXPECT_EQ(QDir(doomedFolder).exists(), c.pages == 1);
    }
}

// An out-of-range index makes DeletePage a silent no-op, whereas GetPage throws for the same
// indexes.
TEST(DocumentModel, DeletePageOutsideTheListChangesNothing) {
    RecordedDocument d;
    addPages(d, 2);
    d->DeletePage(5);
    d->DeletePage(-1);
    EXPECT_EQ(d->PageCount(), 2);
    EXPECT_TRUE(d.events.isEmpty());
}

// With two pages, current is 1 after addPages, so the first call logs "before 1". The second call
// sets the same index 0 and still raises both events.
TEST(DocumentModel, SetCurrentPageIndexRaisesBothEventsEvenForTheSameIndex) {
    RecordedDocument d;
    addPages(d, 2);
    d->SetCurrentPageIndex(0);
    d->SetCurrentPageIndex(0);
    EXPECT_EQ(d.events, QStringList({"before 1", "changed 7 0", "before 0", "changed 7 0"}));

    // After Clear(true) leaves one page, selecting it does not set Modified. Clear(false) leaves
    // no pages at all.
    d->Clear(true);
    d->SetCurrentPageIndex(0);
    EXPECT_FALSE(d->Modified());
    d->Clear(false);
    EXPECT_EQ(d->PageCount(), 0);
}

// Same values match the defaults checked for a new document and raise nothing. A new value raises
// one change event with that setter's kind for page 0 and sets Modified. SetBackgroundImage counts
// as a change even when an empty image replaces no image.
TEST(DocumentModel, PageSettersRaiseOnlyOnRealChange) {
    struct Case {
        const char *name;
        std::function<void(TSWPage *)> set;
        int kind; // -1: nothing raised
    };
    // The "image" lambda captures picture by reference, so picture must outlive the cases array.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const Case cases[] = {
        {"same style", [](TSWPage *p) { p->SetBackgroundStyle(0); }, -1},
        {"new style", [](TSWPage *p) { p->SetBackgroundStyle(2); }, pageBackgroundStyle},
        {"same colour", [](TSWPage *p) { p->SetBackgroundColor(0x00FFFFFF); }, -1},
        {"new colour", [](TSWPage *p) { p->SetBackgroundColor(0x000000FF); }, pageBackgroundColor},
        {"same image style", [](TSWPage *p) { p->SetBackgroundImageStyle(1); }, -1},
        {"new image style", [](TSWPage *p) { p->SetBackgroundImageStyle(2); }, pageBackgroundImageStyle},
        {"empty image", [](TSWPage *p) { p->SetBackgroundImage(QImage()); }, pageBackgroundImage},
        {"image", [&](TSWPage *p) { p->SetBackgroundImage(picture); }, pageBackgroundImage},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordedDocument d;
        c.set(d->CurrentPage());
        if (c.kind < 0) {
            EXPECT_TRUE(d.events.isEmpty());
            EXPECT_FALSE(d->Modified());
        } else {
            EXPECT_EQ(d.events, QStringList{QStringLiteral("changed %1 0").arg(c.kind)});
            EXPECT_TRUE(d->Modified());
        }
    }
}

// While Updating is set, changes still mark the document modified but raise no events. Turning it
// off does not replay the suppressed ones; only the next change is logged.
TEST(DocumentModel, UpdatingSuppressesEventsButNotModified) {
    RecordedDocument d;
    d->SetUpdating(true);
    d->CurrentPage()->SetBackgroundColor(0x123456);
    d->AddPage();
    d->SetCurrentPageIndex(0);
    EXPECT_TRUE(d.events.isEmpty());
    EXPECT_TRUE(d->Modified());
    d->SetUpdating(false);
    d->CurrentPage()->SetBackgroundStyle(2);
    EXPECT_EQ(d.events, QStringList{"changed 1 0"});
}

// Clear leaves the Updating flag as it found it, keeps the file name, resets to one unmodified
// page and raises no events, even though three pages were dropped.
TEST(DocumentModel, ClearKeepsFileNameAndRestoresUpdating) {
    RecordedDocument d;
    d->SetFileName("/x/lesson.slate");
    addPages(d, 3);
    d->SetUpdating(true);
    d->Clear(true);
    EXPECT_TRUE(d->Updating());
    d->SetUpdating(false);
    d->Clear(true);
    EXPECT_FALSE(d->Updating());
    EXPECT_EQ(d->PageCount(), 1);
    EXPECT_EQ(d->FileName(), QStringLiteral("/x/lesson.slate"));
    EXPECT_FALSE(d->Modified());
    EXPECT_TRUE(d.events.isEmpty());
}

// GetPage checks its index and throws std::out_of_range. SetCurrentPageIndex(4) on a one-page
// document is accepted, so the throw happens later, in CurrentPage.
TEST(DocumentModel, PageIndexOutsideTheListThrows) {
    RecordedDocument d;
    EXPECT_THROW(d->GetPage(1), std::out_of_range);
    EXPECT_THROW(d->GetPage(-1), std::out_of_range);
    d->SetCurrentPageIndex(4);
    EXPECT_THROW(d->CurrentPage(), std::out_of_range);
}

// A page folder is a braced uppercase GUID directly inside TempFolder, ending in a slash.
// DeletePage removes it with all its subfolders, and destroying the document removes the folders
// of the pages that remain.
TEST(PageFolder, EachPageOwnsAGuidFolderThatDiesWithIt) {
    RecordedDocument d;
    d->AddPage();
    const QString a = d->GetPage(0)->PageImagesFolder();
    const QString b = d->GetPage(1)->PageImagesFolder();
    EXPECT_NE(a, b);
    const QRegularExpression guidFolder(
        QRegularExpression::escape(d->TempFolder()) +
        "\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}/$");
    EXPECT_TRUE(guidFolder.match(a).hasMatch()) << a.toStdString();
    EXPECT_TRUE(QDir(a).exists());
    EXPECT_TRUE(QDir(b).exists());
    QDir().mkpath(b + "sub/deeper");
    writeFile(b + "sub/deeper/f.png", "x");
    d->DeletePage(1);
    EXPECT_FALSE(QDir(b).exists());
    d.doc.reset();
    EXPECT_FALSE(QDir(a).exists());
}

// CustomImageCount counts plain files, hidden ones included, and skips subfolders.
// GetCustomImageFile returns full paths in no guaranteed order, hence the sort, and returns an
// empty string past the end.
TEST(PageFolder, CustomImageListingCountsFilesOnly) {
    RecordedDocument d;
    TSWPage *page = d->CurrentPage();
    EXPECT_EQ(page->CustomImageCount(), 0);
    writeFile(page->PageImagesFolder() + "one.png", "1");
    writeFile(page->PageImagesFolder() + ".hidden.jpg", "2");
    QDir().mkpath(page->PageImagesFolder() + "folder");
    ASSERT_EQ(page->CustomImageCount(), 2);
    QStringList names{page->GetCustomImageFile(0), page->GetCustomImageFile(1)};
    names.sort();
    EXPECT_EQ(names,
              QStringList({page->PageImagesFolder() + ".hidden.jpg", page->PageImagesFolder() + "one.png"}));
    EXPECT_TRUE(page->GetCustomImageFile(2).isEmpty());
}

// Twenty new pages leave the temp folder empty. A folder exists only after PageImagesFolder is
// asked for, and deleting that page removes it again.
TEST(PageFolder, MadeOnlyWhenThePageFirstNeedsIt) {
    RecordedDocument d;
    for (int i = 0; i < 20; ++i)
        d->AddPage();
    const QDir temp(d->TempFolder());
    EXPECT_TRUE(temp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << "pages without images make no folders";
    TSWPage *page = d->GetPage(3);
    EXPECT_EQ(page->CustomImageCount(), 0);
    // Whoever puts an image into the page asks for its folder, which is then made.
    writeFile(page->PageImagesFolder() + "picture.png", "p");
    EXPECT_EQ(page->CustomImageCount(), 1);
    EXPECT_EQ(temp.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    d->DeletePage(3);
    EXPECT_TRUE(temp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// Null layers and streams are ignored without events. StoreObjects writes the layer into IEVData,
// which starts with "IEV", raises one change event and sets Modified.
TEST(PageObjects, StoreRestoreAndLoadFromStream) {
    RecordedDocument d;
    VectorLayer layer;
    VectObject box;
    box.kind = vkBox;
    box.left = 10;
    box.top = 10;
    box.width = 20;
    box.height = 10;
    layer.addObject(box);
    layer.addObject(box);

    TSWPage *page = d->CurrentPage();
    page->StoreObjects(nullptr);
    page->RestoreObjects(nullptr);
    page->LoadObjectsFromStream(nullptr);
    EXPECT_TRUE(d.events.isEmpty());

    page->StoreObjects(&layer);
    EXPECT_TRUE(page->IEVData().startsWith("IEV"));
    EXPECT_EQ(d.events, QStringList{"changed 5 0"});
    EXPECT_TRUE(d->Modified());

    VectorLayer other;
    other.addObject(box);
    other.addObject(box);
    other.addObject(box);
    // RestoreObjects replaces the layer's contents: its three objects become the page's two, and
    // its undo history is cleared.
    page->RestoreObjects(&other);
    EXPECT_EQ(other.objectCount(), 2);
    // Undo must not bring back what the layer showed before the page.
    EXPECT_FALSE(other.canUndo());

    // A page that never held objects empties the layer.
    d->AddPage();
    d->CurrentPage()->RestoreObjects(&other);
    EXPECT_EQ(other.objectCount(), 0);

    // The whole stream from its first byte, wherever it is positioned.
    QByteArray bytes = page->IEVData();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The buffer sits at its end, yet the whole stream is read. The data lands on the current
    // page, which is now page 1, so the event reports index 1.
    buffer.seek(bytes.size());
    d.events.clear();
    d->CurrentPage()->LoadObjectsFromStream(&buffer);
    EXPECT_EQ(d->CurrentPage()->IEVData(), bytes);
    EXPECT_EQ(d.events, QStringList{"changed 5 1"});
}

// Render returns an image of the document's page size filled with the background colour, with
// stored objects drawn on top. It returns a reference to the same bitmap that RenderBitmap
// exposes.
TEST(PageRender, BackgroundAndObjects) {
    RecordedDocument d;
    d->SetPageWidth(64);
    d->SetPageHeight(48);
    TSWPage *page = d->CurrentPage();
    page->SetBackgroundColor(swRgb(0, 0, 255));
    QImage plain = page->Render();
    ASSERT_EQ(plain.size(), QSize(64, 48));
    for (const QPoint p : {QPoint(0, 0), QPoint(63, 47), QPoint(30, 20)})
        EXPECT_EQ(plain.pixelColor(p), QColor(0, 0, 255));

    VectorLayer layer;
    layer.addObject(testshapes::box(20, 10, 20, 20, swRgb(255, 0, 0)));
    page->StoreObjects(&layer);
    const QImage drawn = page->Render();
    EXPECT_EQ(drawn.pixelColor(30, 20), QColor(255, 0, 0));
    EXPECT_EQ(drawn.pixelColor(5, 5), QColor(0, 0, 255));
    EXPECT_EQ(&page->Render(), &page->RenderBitmap());

    // A picture drawn normal sits at the top-left corner on white.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    page->SetBackgroundStyle(2);
    page->SetBackgroundImageStyle(0);
    page->SetBackgroundImage(picture);
    // Loading the page's objects into the layer, emptying it and storing it back removes the red
    // box, so only the background is checked.
    page->RestoreObjects(&layer);
    layer.removeAllObjects();
    page->StoreObjects(&layer);
    const QImage normal = page->Render();
    EXPECT_EQ(normal.pixelColor(2, 2), QColor(Qt::green));
    EXPECT_EQ(normal.pixelColor(40, 40), QColor(Qt::white));

    // Background style 1 shows neither the picture nor the blue colour at (2,2).
    page->SetBackgroundStyle(1);
    EXPECT_EQ(page->Render().pixelColor(2, 2), QColor(Qt::white));
}

// InsertPage puts the new page at the given index, shifts later pages up and makes the new page
// current. Both before events fire while the previously shown page is still current.
TEST(DocumentModel, InsertPageTakesItsPlaceAndKeepsTheShownPageUntilTheSwitch) {
    RecordedDocument d;
    addPages(d, 3);
    d->SetCurrentPageIndex(1);
    TSWPage *shown = d->CurrentPage();
    TSWPage *after = d->GetPage(2);
    d.events.clear();
    QStringList seenBefore;
    d->OnBeforeCurrentPageChange = [&](TSWDocument *doc) {
        seenBefore << QString::number(quintptr(doc->CurrentPage()));
    };
    TSWPage *page = d->InsertPage(2);
    // Both before-change events still find the page that was shown.
    EXPECT_EQ(seenBefore, QStringList({QString::number(quintptr(shown)), QString::number(quintptr(shown))}));
    ASSERT_EQ(d->PageCount(), 4);
    EXPECT_EQ(d->GetPage(1), shown);
    EXPECT_EQ(d->GetPage(2), page);
    EXPECT_EQ(d->GetPage(3), after);
    EXPECT_EQ(d->CurrentPageIndex(), 2);
    EXPECT_TRUE(d->Modified());

    // Before the shown page: the index moves along with it until the switch.
    seenBefore.clear();
    // Inserting ahead of the shown page at index 2 first moves the current index to 3, so both
    // before events still find that page; only then does index 0 become current.
    TSWPage *first = d->InsertPage(0);
    EXPECT_EQ(seenBefore, QStringList({QString::number(quintptr(page)), QString::number(quintptr(page))}));
    EXPECT_EQ(d->GetPage(0), first);
    EXPECT_EQ(d->CurrentPageIndex(), 0);
    // Outside the list: appended.
    TSWPage *last = d->InsertPage(99);
    EXPECT_EQ(d->GetPage(5), last);
}

// An equal cacheKey means Render handed back the same cached image. Storing identical objects
// keeps the cache, while each background setter and a page-size change force a fresh drawing.
TEST(PageRender, UnchangedPageIsNotDrawnAgainButEveryChangeIs) {
    RecordedDocument d;
    d->SetPageWidth(64);
    d->SetPageHeight(48);
    TSWPage *page = d->CurrentPage();
    const qint64 first = page->Render().cacheKey();
    EXPECT_EQ(page->Render().cacheKey(), first);

    VectorLayer layer;
    layer.addObject(testshapes::box(10, 10, 20, 20, swRgb(255, 0, 0)));
    page->StoreObjects(&layer);
    EXPECT_EQ(page->Render().pixelColor(20, 20), QColor(255, 0, 0));
    // Storing the same objects again keeps the picture.
    const qint64 withBox = page->Render().cacheKey();
    page->StoreObjects(&layer);
    EXPECT_EQ(page->Render().cacheKey(), withBox);

    page->SetBackgroundColor(swRgb(0, 0, 255));
    EXPECT_EQ(page->Render().pixelColor(2, 2), QColor(0, 0, 255));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    page->SetBackgroundImage(picture);
    page->SetBackgroundStyle(2);
    page->SetBackgroundImageStyle(0);
    EXPECT_EQ(page->Render().pixelColor(2, 2), QColor(Qt::green));
    picture.fill(Qt::yellow);
    page->SetBackgroundImage(picture);
    EXPECT_EQ(page->Render().pixelColor(2, 2), QColor(Qt::yellow));
    // With image style 1, the 8x8 picture covers (40,40), well beyond its own size.
    page->SetBackgroundImageStyle(1);
    EXPECT_EQ(page->Render().pixelColor(40, 40), QColor(Qt::yellow));
    d->SetPageWidth(32);
    EXPECT_EQ(page->Render().width(), 32);
}

// RenderSmall is static and works from RenderInput. It shrinks a one-pixel black line to a 77x43
// picture, and the line must stay clearly dark (lightness below 160) rather than fading to white.
TEST(PageRender, SmallPictureKeepsThinLinesVisible) {
    RecordedDocument d;
    TSWPage *page = d->CurrentPage();
    VectorLayer layer;
    VectObject line;
    line.kind = vkLine;
    line.left = 300;
    line.top = 500;
    line.width = 400;
    line.height = 0;
    line.penWidth = 1;
    line.penColor = 0;
    layer.addObject(line);
    page->StoreObjects(&layer);
    const QImage small = TSWPage::RenderSmall(page->RenderInput(), QSize(77, 43));
    ASSERT_EQ(small.size(), QSize(77, 43));
    int darkest = 255;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            darkest = qMin(darkest, small.pixelColor(x, y).lightness());
    EXPECT_LT(darkest, 160);
    // Away from the line the page is white.
    EXPECT_EQ(small.pixelColor(60, 5), QColor(Qt::white));
}
