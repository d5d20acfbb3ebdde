// The image gallery, the page's own image strip and what the trash deletes, with real
// files in a temporary folder.
#include "custompageimagesstrip.h"
#include "frmslatewisetrash.h"
#include "imagegallery.h"
#include "kxthumbnailview.h"
#include "swdocument.h"
#include "swpage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Creates the parent folders first; the image format follows the file's extension. Returns the
// path so a call can be used in place of the name.
QString writePicture(const QString &path, const QColor &colour, const QSize &size = QSize(40, 30)) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    picture.save(path);
    return path;
}

// Text bytes under a picture name, for a file that must fail to load as a picture.
void writeText(const QString &path) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("not a picture");
}

// Polls the condition while processing events, so folder watchers and models can make progress;
// returns false once `ms` milliseconds have passed.
bool waitFor(const std::function<bool()> &condition, int ms = 4000) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

// The names are sorted, so comparisons do not depend on the order of the folder listing.
QStringList stripFiles(const TCustomPageImagesStrip &strip) {
    QStringList names;
    for (int i = 0; i < strip.iemwCustomPageImages->count(); ++i)
        names << QFileInfo(strip.iemwCustomPageImages->FileName(i)).fileName();
    names.sort();
    return names;
}

// The document's page folders live under "pages" in a temporary folder, apart from the gallery's
// "images" folder, so a drop always copies between two different folders.
class Strip : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        doc = std::make_unique<TSWDocument>(temp.filePath(QStringLiteral("pages")) + QLatin1Char('/'));
        strip.SetDocument(doc.get());
        strip.ShowCustomPageImages(doc->CurrentPage());
        strip.show();
    }
    QString gallery(const QString &name) { return temp.filePath(QStringLiteral("images/") + name); }

    QTemporaryDir temp;
    std::unique_ptr<TSWDocument> doc;
    TCustomPageImagesStrip strip;
};

} // namespace

// A page without images shows only the caption. Thumbnails mirror the page's folder, fit within 50
// by 40, and leave out files that cannot be read; another page shows its own, still empty, folder.
TEST_F(Strip, CaptionOnlyForAPageWithoutImagesAndThumbnailsMirrorTheFolder) {
    EXPECT_EQ(strip.size(), QSize(200, 60));
    EXPECT_EQ(strip.lblCutomPageImagesCaption->text(),
              QStringLiteral("Drag and drop image here from image gallery."));
    EXPECT_TRUE(strip.lblCutomPageImagesCaption->isVisible());
    EXPECT_EQ(strip.iemwCustomPageImages->count(), 0);

    TSWPage *page = doc->CurrentPage();
    writePicture(page->PageImagesFolder() + QStringLiteral("a.png"), Qt::red);
    writePicture(page->PageImagesFolder() + QStringLiteral("b.jpg"), Qt::blue);
    writeText(page->PageImagesFolder() + QStringLiteral("broken.png"));
    strip.ShowCustomPageImages(page);
    EXPECT_FALSE(strip.lblCutomPageImagesCaption->isVisible());
    // Thumbnail i shows file i of the page's listing; pictures that cannot be read are left out.
    EXPECT_EQ(stripFiles(strip), QStringList({"a.png", "b.jpg"}));
    for (int i = 0; i < strip.iemwCustomPageImages->count(); ++i) {
        EXPECT_TRUE(strip.iemwCustomPageImages->FileName(i).startsWith(page->PageImagesFolder()));
        EXPECT_LE(strip.iemwCustomPageImages->ThumbnailImage(i).width(), 50);
        EXPECT_LE(strip.iemwCustomPageImages->ThumbnailImage(i).height(), 40);
    }

    // Another page: its own (empty) folder.
    doc->AddPage();
    strip.ShowCustomPageImages(doc->CurrentPage());
    EXPECT_TRUE(strip.lblCutomPageImagesCaption->isVisible());
    EXPECT_EQ(strip.iemwCustomPageImages->count(), 0);
}

// A drop copies the file into the page's folder, keeps the gallery original and marks the document
// changed. A second file with the same name gets " (2)". Dropping the page's own image, a missing
// file or an empty name returns false and copies nothing.
TEST_F(Strip, DropCopiesIntoThePageFolderUnderAFreeNameAndMarksTheDocument) {
    const QString sun = writePicture(gallery(QStringLiteral("sun.jpg")), Qt::yellow);
    const QString otherSun = writePicture(gallery(QStringLiteral("more/sun.jpg")), Qt::red);
    ASSERT_FALSE(doc->Modified());
    ASSERT_TRUE(strip.DropFile(sun));
    TSWPage *page = doc->CurrentPage();
    EXPECT_TRUE(QFileInfo::exists(page->PageImagesFolder() + QStringLiteral("sun.jpg")));
    EXPECT_TRUE(doc->Modified());
    EXPECT_FALSE(strip.lblCutomPageImagesCaption->isVisible());
    EXPECT_EQ(stripFiles(strip), QStringList({"sun.jpg"}));
    // The gallery picture stays where it was.
    EXPECT_TRUE(QFileInfo::exists(sun));

    // A second sun.jpg does not overwrite the page's first one.
    ASSERT_TRUE(strip.DropFile(otherSun));
    EXPECT_EQ(stripFiles(strip), QStringList({"sun (2).jpg", "sun.jpg"}));
    // Full red and high green is the first, yellow sun, which shows the red one did not overwrite
    // it; JPEG loss is why green is only checked as above 200.
    EXPECT_EQ(QImage(page->PageImagesFolder() + QStringLiteral("sun.jpg")).pixelColor(5, 5).red(), 255);
    EXPECT_GT(QImage(page->PageImagesFolder() + QStringLiteral("sun.jpg")).pixelColor(5, 5).green(), 200);

    // One of the page's own images dropped back onto the strip: nothing happens, nothing is lost.
    const QString own = page->PageImagesFolder() + QStringLiteral("sun.jpg");
    EXPECT_FALSE(strip.DropFile(own));
    EXPECT_TRUE(QFileInfo::exists(own));
    EXPECT_EQ(page->CustomImageCount(), 2);
    // Nothing to copy.
    EXPECT_FALSE(strip.DropFile(gallery(QStringLiteral("missing.png"))));
    EXPECT_FALSE(strip.DropFile(QString()));
    EXPECT_EQ(page->CustomImageCount(), 2);
}

// A name that is free is kept. Otherwise a number, counting from 2 past every taken name, goes
// before the extension, e.g. a.png and a (2).png taken gives a (3).png; a name without an
// extension gets the number at its end.
TEST_F(Strip, FreeNamesCountUpAndKeepTheExtension) {
    const QString folder = temp.filePath(QStringLiteral("names"));
    QDir().mkpath(folder);
    EXPECT_EQ(TCustomPageImagesStrip::FreeFileName(folder, QStringLiteral("a.png")), QStringLiteral("a.png"));
    writeText(folder + QStringLiteral("/a.png"));
    writeText(folder + QStringLiteral("/a (2).png"));
    EXPECT_EQ(TCustomPageImagesStrip::FreeFileName(folder, QStringLiteral("a.png")),
              QStringLiteral("a (3).png"));
    writeText(folder + QStringLiteral("/README"));
    EXPECT_EQ(TCustomPageImagesStrip::FreeFileName(folder, QStringLiteral("README")),
              QStringLiteral("README (2)"));
}

// With no `MayDelete` rule, nothing is deleted. With the rule set, neither a folder whose name
// only starts alike, nor a link or a ".." path leading outside, nor the folder itself is deleted.
// `Deleted` hears only of files really removed. The rules are shared state, so the test resets
// them at the end.
TEST(TrashFiles, DeletesOnlyWhatTheRulesAllow) {
    QTemporaryDir temp;
    const QString images = temp.filePath(QStringLiteral("images"));
    const QString inside = writePicture(images + QStringLiteral("/sun.png"), Qt::yellow);
    const QString neighbour = writePicture(temp.filePath(QStringLiteral("images2/sun.png")), Qt::yellow);
    const QString elsewhere = writePicture(temp.filePath(QStringLiteral("documents/keep.png")), Qt::red);
    ASSERT_TRUE(QFile::link(elsewhere, images + QStringLiteral("/link.png")));

    // Without rules nothing is deleted.
    TrashFileRules = {};
    EXPECT_FALSE(TrashDeleteFile(inside));
    EXPECT_TRUE(QFileInfo::exists(inside));

    QStringList deleted;
    TrashFileRules.MayDelete = [&](const QString &path) { return IsFileInsideFolder(path, images); };
    TrashFileRules.Deleted = [&](const QString &path) { deleted << path; };
    EXPECT_FALSE(TrashDeleteFile(neighbour)); // a folder whose name only starts alike
    EXPECT_FALSE(TrashDeleteFile(images + QStringLiteral("/link.png"))); // leads outside
    EXPECT_FALSE(TrashDeleteFile(images + QStringLiteral("/../documents/keep.png")));
    EXPECT_FALSE(TrashDeleteFile(images)); // not a file
    EXPECT_TRUE(QFileInfo::exists(neighbour));
    EXPECT_TRUE(QFileInfo::exists(elsewhere));
    EXPECT_TRUE(deleted.isEmpty());
    EXPECT_TRUE(TrashDeleteFile(inside));
    EXPECT_FALSE(QFileInfo::exists(inside));
    EXPECT_EQ(deleted, QStringList({inside}));
    TrashFileRules = {};
}

// The gallery lists only the readable pictures of the selected folder, sorted by name; thumbnails
// can be dragged out, while the folder tree cannot. The tree may fill in later, so the test polls
// until the images folder appears as the single root with its one sub-folder.
TEST(Gallery, ShowsTheImagesFolderItsPicturesAndFollowsNewFiles) {
    QTemporaryDir temp;
    const QString images = temp.filePath(QStringLiteral("Images"));
    writePicture(images + QStringLiteral("/b.png"), Qt::red);
    writePicture(images + QStringLiteral("/a.jpg"), Qt::green);
    writeText(images + QStringLiteral("/notes.txt"));
    writeText(images + QStringLiteral("/broken.png"));
    writePicture(images + QStringLiteral("/Captures/capture1.png"), Qt::blue);
    QDir().mkpath(temp.filePath(QStringLiteral("Other")));

    TImageGallery gallery;
    gallery.resize(200, 600);
    gallery.show();
    gallery.SetUpGallery(images);
    EXPECT_EQ(gallery.SelectedFolder(), images);
    ASSERT_EQ(gallery.iemvImages->count(), 2);
    EXPECT_EQ(QFileInfo(gallery.iemvImages->FileName(0)).fileName(), QStringLiteral("a.jpg"));
    EXPECT_EQ(QFileInfo(gallery.iemvImages->FileName(1)).fileName(), QStringLiteral("b.png"));
    EXPECT_TRUE(gallery.iemvImages->IsDragSource());
    EXPECT_FALSE(gallery.twImageFolders->dragEnabled());
    EXPECT_EQ(gallery.twImageFolders->height(), 201);

    // The tree shows the images folder on top, its sub-folders below, nothing beside it.
    ASSERT_TRUE(waitFor([&] {
        const QModelIndex top =
            gallery.twImageFolders->model()->index(0, 0, gallery.twImageFolders->rootIndex());
        return top.isValid() && gallery.twImageFolders->model()->rowCount(top) == 1;
    }));
    EXPECT_EQ(gallery.twImageFolders->model()->rowCount(gallery.twImageFolders->rootIndex()), 1);

    gallery.SelectFolder(images + QStringLiteral("/Captures"));
    ASSERT_EQ(gallery.iemvImages->count(), 1);
    // A capture saved meanwhile shows up without a restart.
    writePicture(images + QStringLiteral("/Captures/capture2.png"), Qt::cyan);
    EXPECT_TRUE(waitFor([&] { return gallery.iemvImages->count() == 2; }));
    // Set-up when the panel shows again goes back to the images folder.
    gallery.SetUpGallery(images);
    EXPECT_EQ(gallery.SelectedFolder(), images);
    EXPECT_EQ(gallery.iemvImages->count(), 2);
}
