// The document commands and the page binding through the real toolbar, with the dialogs and
// message boxes answered by the test: Save with its file types, overwrite question and the
// desktop picture, New, Open (also of damaged and old object files), the save question, the
// close query and the page switch.
#include "busy.h"
#include "documentbinding.h"
#include "documentcommands.h"
#include "documentdialogs.h"
#include "frmslatewisedraw.h"
#include "frmslatewisemain.h"
#include "kxdrawpanel.h"
#include "pagespanellink.h"
#include "screenreader.h"
#include "swdocument.h"
#include "swpage.h"
#include "tasgscreencapture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The single colour of the whole fake desktop, so one sampled pixel proves that a saved page, an
// export or a page background came from the desktop capture.
const QColor kDesktopColor(40, 90, 160);

// Stands in for the capture's screen reader, so Desktop mode captures a fixed picture instead of
// the real screen, and tests can compare sizes and pixels against it.
class FakeScreen : public ScreenReader {
  public:
    FakeScreen() {
        // The 800 by 800 size is the size the PNG export is expected to have, and the pixel at
        // (700, 700) sampled by later tests lies inside it.
        picture = QImage(800, 800, QImage::Format_RGB32);
        picture.fill(kDesktopColor);
    }
    // Hands back the current picture on every call, so a test that changes `picture` changes what
    // the next capture sees.
    QImage readScreen() override { return picture; }
    QImage picture;
};

// Answers the dialogs in the order the test queued them and records what was asked.
class FakeDialogs : public TDocumentDialogs {
  public:
    // One queued reply to a file dialog: the name to hand back and the type index, counted from 1
    // as the Save rows use it (1 is the first type offered).
    struct FileAnswer {
        QString fileName; // empty: the dialog is cancelled
        int type = 1;
    };
    // Queued file-dialog replies, taken from the front, one per dialog; an empty queue answers
    // Cancel.
    QList<FileAnswer> files;
    // Queued message-box replies, taken from the front, one per message.
    QList<QMessageBox::StandardButton> answers;
    // Every question in the order it was raised, so a test can check both which questions came and
    // how many.
    QStringList asked; // "file <title>" and "message <text>"
    // The type list each file dialog offered, one entry per dialog, even when that dialog was
    // cancelled.
    QList<QVector<TDocumentFileType>> types;
    // The file name each file dialog opened with, i.e. the name the program proposed.
    QStringList proposed;

    // Records the title, the offered types and the proposed name before answering, so a cancelled
    // dialog still shows up. An empty queue and a queued empty name both return false and leave
    // `fileName` and `typeIndex` as they came in.
    bool RunFileDialog(Dialog, const QString &title, const QVector<TDocumentFileType> &t, QString &fileName,
                       int &typeIndex) override {
        asked << QStringLiteral("file ") + title;
        types << t;
        proposed << fileName;
        if (files.isEmpty())
            return false;
        const FileAnswer a = files.takeFirst();
        if (a.fileName.isEmpty())
            return false;
        fileName = a.fileName;
        typeIndex = a.type;
        return true;
    }
    // Hands back the next queued answer. Once the queue is empty it answers Cancel when the box
    // offers Cancel and Ok otherwise, so an unplanned question never says Yes or No by chance.
    QMessageBox::StandardButton Message(const QString &text, QMessageBox::Icon,
                                        QMessageBox::StandardButtons buttons) override {
        asked << QStringLiteral("message ") + text;
        if (!answers.isEmpty())
            return answers.takeFirst();
        return buttons & QMessageBox::Cancel ? QMessageBox::Cancel : QMessageBox::Ok;
    }
};

// Records what the binding asks of the pages panel.
class RecordingPagesPanel : public TPagesPanelLink {
  public:
    // One entry per request, naming the page by its index in `document`, e.g. "show 0" or "images
    // 1".
    QStringList calls;
    void ShowPage(TSWPage *page) override { calls << QStringLiteral("show %1").arg(index(page)); }
    void RebuildThumbnails() override { calls << QStringLiteral("rebuild"); }
    void ShowCustomPageImages(TSWPage *page) override {
        calls << QStringLiteral("images %1").arg(index(page));
    }
    // Must be set before the panel is bound, because `index` walks this document's pages to name
    // each page it is handed.
    TSWDocument *document = nullptr;

  private:
    // Finds the page by pointer; -1 means the page is not in `document`.
    int index(TSWPage *page) const {
        for (int i = 0; i < document->PageCount(); ++i)
            if (document->GetPage(i) == page)
                return i;
        return -1;
    }
};

// Each test gets a fresh main window whose screen capture reads the fake desktop and whose
// document commands ask the fake dialogs, so every question the program raises is queued and
// recorded here instead of shown.
class DocumentCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        // The fixture keeps only a borrowed pointer to the fake screen, because ownership moves
        // into the window's capture with the `std::move` below.
        w = std::make_unique<TfrmSlatewiseMain>();
        auto reader = std::make_unique<FakeScreen>();
        screen = reader.get();
        w->zovScreenCapture->setScreenReader(std::move(reader));
        // The dialogs are a fixture member, so the window borrows them for the whole test.
        w->DocumentCommands->SetDialogs(&dialogs);
        w->show();
    }
    // The dialogs are unhooked before the window is destroyed. The check after the reset requires
    // every busy state entered during the test to have been left again, including on cancelled and
    // failed commands.
    void TearDown() override {
        w->DocumentCommands->SetDialogs(nullptr);
        w.reset();
        EXPECT_EQ(BusyCount, 0);
    }

    // Every file a test writes lives in this temporary folder, which is removed together with the
    // fixture.
    QString path(const QString &name) const { return dir.filePath(name); }
    TSWDocument *doc() const { return w->Document; }
    // The vector layer shown by the draw panel, i.e. the objects now on screen, which may not yet
    // be stored in the current page.
    VectorLayer *layer() const { return w->pnlDraw->layer(); }
    void press(QAction *button) { w->PressButton(button); }

    // Adds a box straight to the on-screen layer, without mouse events, and returns its handle.
    // The page itself only learns of the box once the layer is stored, e.g. by `StoreCurrentPage`
    // or a page switch.
    int addBox(const QRect &r) {
        const int h = layer()->addObject();
        layer()->updateObject(h, [&](VectObject &o) {
            o.kind = vkBox;
            o.left = r.left();
            o.top = r.top();
            o.width = r.width();
            o.height = r.height();
            o.style = vsAll;
        });
        return h;
    }
    // A box drawn in Shapes mode and stored, as drawing it would.
    void drawBox() {
        // Shapes mode is entered before the box is added, so the box is drawn in that mode;
        // storing the page afterwards marks the lesson as changed.
        press(w->btnObjects);
        addBox(QRect(100, 100, 200, 150));
        w->StoreCurrentPage();
    }
    // Sends a synthetic left-button mouse event to the vector view. A move carries no pressed
    // button and a release holds none afterwards, and the global position is derived from the
    // local one so both agree.
    void mouse(QEvent::Type type, const QPoint &pos) {
        QWidget *view = w->pnlDraw->IEVect;
        QMouseEvent e(type, QPointF(pos), QPointF(view->mapToGlobal(pos)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &e);
    }
    // A pen stroke in Presentation; it stays ink on the paint layer until painting ends.
    void writeInk() {
        // The stroke starts at (200, 300), takes ten steps of (+20, +5) to (400, 350) and is
        // released there; the short wait lets queued painting work run before the test goes on.
        press(w->btnPenEraser);
        mouse(QEvent::MouseButtonPress, QPoint(200, 300));
        for (int i = 1; i <= 10; ++i)
            mouse(QEvent::MouseMove, QPoint(200 + i * 20, 300 + i * 5));
        mouse(QEvent::MouseButtonRelease, QPoint(400, 350));
        QTest::qWait(50);
    }
    // The objects of page `index` of the lesson in `file`.
    static std::vector<VectObject> objectsIn(const QString &file, int index = 0) {
        QTemporaryDir folders;
        TSWDocument read(folders.path() + QLatin1Char('/'));
        read.OnShowMessage = [](const QString &) {};
        std::vector<VectObject> objects;
        if (!read.LoadFromFile(file) || index >= read.PageCount())
            return objects;
        VectorLayer l;
        read.GetPage(index)->RestoreObjects(&l);
        for (int h : l.handles())
            objects.push_back(l.object(h));
        return objects;
    }
    // Yields an empty array when the file cannot be opened, so a missing file reads the same as an
    // empty one.
    static QByteArray contents(const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    FakeDialogs dialogs;
    std::unique_ptr<TfrmSlatewiseMain> w;
    FakeScreen *screen = nullptr;
};

} // namespace

// Save forces the extension of the chosen type onto the typed name. SLATE and XSLATE then become
// the document's name, while BMP, PNG and PDF are exports that keep the earlier name; image
// exports write one file per page, e.g. "pages.slate" as type 3 becomes pages_Page_1.bmp, and the
// typed file itself is never created.
TEST_F(DocumentCommands, SaveForcesTheChosenTypesExtension) {
    drawBox();
    const struct {
        QString typed;
        int type;
        QStringList written;
        bool becomesFileName;
    } rows[] = {
        {QStringLiteral("lesson.txt"), 2, {QStringLiteral("lesson.xslate")}, true},
        {QStringLiteral("lesson"), 1, {QStringLiteral("lesson.slate")}, true},
        {QStringLiteral("a.b.slate"), 2, {QStringLiteral("a.b.xslate")}, true},
        {QStringLiteral("lesson"), 4, {QStringLiteral("lesson_Page_1.png")}, false},
        {QStringLiteral("pages.slate"), 3, {QStringLiteral("pages_Page_1.bmp")}, false},
        {QStringLiteral("handout"), 5, {QStringLiteral("handout.pdf")}, false},
    };
    // The rows run in order on one document, so `before` is whatever an earlier row left. The PNG
    // row, for example, must keep a.b.xslate, the name set by the third row.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.typed.toStdString() + " as type " + std::to_string(row.type));
        const QString before = doc()->FileName();
        dialogs.files = {{path(row.typed), row.type}};
        w->btnSaveClick();
        for (const QString &file : row.written)
            EXPECT_TRUE(QFile::exists(path(file))) << file.toStdString();
        // The typed name may exist afterwards only when it is one of the files that were meant to
        // be written.
        EXPECT_FALSE(QFile::exists(path(row.typed)) && !row.written.contains(row.typed));
        EXPECT_EQ(doc()->FileName(), row.becomesFileName ? path(row.written.first()) : before);
    }
    // Five types in this order, the dialog's title, and the document's name proposed.
    ASSERT_FALSE(dialogs.types.isEmpty());
    QStringList descriptions;
    for (const TDocumentFileType &t : dialogs.types.first())
        descriptions << t.Description;
    EXPECT_EQ(descriptions,
              QStringList({"SLATE  - Slatewise file", "XSLATE - Slatewise XML file", "BMP - Windows Bitmap",
                           "PNG - Portable network Graphics", "PDF - Portable Document Format"}));
    EXPECT_EQ(dialogs.asked.first(), QStringLiteral("file Slatewise - Enter file name"));
    // The first dialog proposes the default name, and the last one proposes a.b.xslate, because
    // the three export rows after the third row left the name alone.
    EXPECT_EQ(dialogs.proposed.first(), QStringLiteral("Document1.slate"));
    EXPECT_EQ(dialogs.proposed.last(), path(QStringLiteral("a.b.xslate")));
    // The PNG export holds the page with its box.
    const QImage page(path(QStringLiteral("lesson_Page_1.png")));
    EXPECT_EQ(page.size(), QSize(800, 800));
    EXPECT_EQ(page.pixelColor(10, 10), kDesktopColor);
}

// The overwrite question names the files Save would really write, not the typed name. With two
// pages and type PNG, only lesson_Page_2.png exists beforehand, so that file is the one asked
// about, and answering No must stop before lesson_Page_1.png is written too.
TEST_F(DocumentCommands, OverwriteIsAskedOnceAboutTheFilesReallyWritten) {
    drawBox();
    // A second page makes the PNG export target both lesson_Page_1.png and lesson_Page_2.png.
    doc()->AddPage();
    const struct {
        QString typed;
        int type;
        QString existing;
        QString other;
    } rows[] = {
        {QStringLiteral("lesson.slate"), 1, QStringLiteral("lesson.slate"), QString()},
        {QStringLiteral("lesson"), 4, QStringLiteral("lesson_Page_2.png"),
         QStringLiteral("lesson_Page_1.png")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.existing.toStdString());
        QFile old(path(row.existing));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier work");
        old.close();
        // A file named as typed is not what Save writes, and is never asked about.
        QFile unrelated(path(QStringLiteral("lesson.png")));
        ASSERT_TRUE(unrelated.open(QIODevice::WriteOnly));
        unrelated.close();

        dialogs.asked.clear();
        dialogs.files = {{path(row.typed), row.type}};
        dialogs.answers = {QMessageBox::No};
        w->btnSaveClick();
        EXPECT_EQ(
            dialogs.asked,
            QStringList({QStringLiteral("file Slatewise - Enter file name"),
                         QStringLiteral("message File '%1' exists. Overwrite?").arg(path(row.existing))}));
        EXPECT_EQ(contents(path(row.existing)), QByteArray("earlier work"));
        if (!row.other.isEmpty()) {
            EXPECT_FALSE(QFile::exists(path(row.other)));
        }

        // Saving again with Yes replaces the old bytes, and the used-up answer queue shows that
        // exactly one question was asked.
        dialogs.files = {{path(row.typed), row.type}};
        dialogs.answers = {QMessageBox::Yes};
        w->btnSaveClick();
        EXPECT_NE(contents(path(row.existing)), QByteArray("earlier work"));
        EXPECT_EQ(dialogs.answers.size(), 0);
    }
}

// Saving in the mode `drawBox` leaves stores the captured desktop as the page's picture
// background, drawn at normal size. After the switch to the interactive page, the page keeps its
// own colour background when saved.
TEST_F(DocumentCommands, DesktopModeSavesTheDesktopInteractiveModeKeepsTheBackground) {
    drawBox();
    dialogs.files = {{path(QStringLiteral("desk.slate")), 1}};
    w->btnSaveClick();
    const TSWPage *page = doc()->CurrentPage();
    EXPECT_EQ(page->BackgroundStyle(), TSWPage::StylePicture);
    EXPECT_EQ(page->BackgroundImageStyle(), TSWPage::ImageNormal);
    EXPECT_EQ(page->BackgroundImage().pixelColor(700, 700), kDesktopColor);
    EXPECT_EQ(objectsIn(path(QStringLiteral("desk.slate"))).size(), 1u);

    press(w->btnMouse);
    // With no changes since the save, New runs without a question and clears the lesson before the
    // interactive-page switch.
    press(w->btnRemoveAllObjects);
    // Checking the button first and then calling its handler mimics a click on the toggle.
    w->btnInteractivePage->setChecked(true);
    w->btnInteractivePageClick();
    doc()->CurrentPage()->SetBackgroundColor(0x0000FF00);
    dialogs.files = {{path(QStringLiteral("page.slate")), 1}};
    w->btnSaveClick();
    EXPECT_EQ(doc()->CurrentPage()->BackgroundStyle(), TSWPage::StyleColor);
    EXPECT_EQ(doc()->CurrentPage()->BackgroundColor(), 0x0000FF00u);
}

// The interactive page draws the page's own background: first its colour, then, once the style is
// switched, its tiled picture. The layer's page image follows both changes without another click,
// and painting stays on throughout.
TEST_F(DocumentCommands, InteractivePageShowsThePagesOwnBackground) {
    doc()->CurrentPage()->SetBackgroundColor(0x00FF0000); // blue
    w->btnInteractivePage->setChecked(true);
    w->btnInteractivePageClick();
    EXPECT_EQ(layer()->pageImage().pixelColor(400, 400), QColor(0, 0, 255));
    // Painting goes on after the switch.
    EXPECT_TRUE(w->pnlDraw->IsPainting());

    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    doc()->CurrentPage()->SetBackgroundImage(picture);
    doc()->CurrentPage()->SetBackgroundImageStyle(TSWPage::ImageTile);
    doc()->CurrentPage()->SetBackgroundStyle(TSWPage::StylePicture);
    EXPECT_EQ(layer()->pageImage().pixelColor(400, 400), QColor(Qt::red));
}

// New asks about saving only when the lesson has changed; changing modes does not count as a
// change. Cancel keeps both pages, while No discards them and leaves a single empty, unmodified
// page under the default name.
TEST_F(DocumentCommands, NewAsksOnlyAboutChangesAndCancelKeepsEverything) {
    EXPECT_FALSE(w->DocumentCommands->HasUnsavedWork()) << "a fresh start has nothing to lose";
    press(w->btnObjects);
    press(w->btnMouse);
    EXPECT_FALSE(doc()->Modified()) << "a mode change alone is no change of the lesson";
    press(w->btnRemoveAllObjects);
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(doc()->PageCount(), 1);

    drawBox();
    doc()->AddPage();
    dialogs.answers = {QMessageBox::Cancel};
    press(w->btnRemoveAllObjects);
    EXPECT_EQ(dialogs.asked, QStringList({QStringLiteral("message Document changed. Save document?")}));
    EXPECT_EQ(doc()->PageCount(), 2);

    dialogs.answers = {QMessageBox::No};
    press(w->btnRemoveAllObjects);
    EXPECT_EQ(doc()->PageCount(), 1);
    EXPECT_EQ(layer()->objectCount(), 0);
    EXPECT_FALSE(doc()->Modified());
    EXPECT_EQ(doc()->FileName(), QStringLiteral("Document1.slate"));
}

// Ink that is still on the paint layer counts as unsaved work, so New asks about it. After
// answering No, painting continues on a fresh paint layer and nothing is left unsaved.
TEST_F(DocumentCommands, NewInPresentationGoesOnPainting) {
    writeInk();
    dialogs.answers = {QMessageBox::No};
    press(w->btnRemoveAllObjects);
    EXPECT_EQ(dialogs.asked.size(), 1) << "ink not yet stored still counts as work";
    EXPECT_TRUE(w->pnlDraw->IsPainting());
    EXPECT_EQ(layer()->layerCount(), 2) << "the ink is gone, the paint layer is ready";
    EXPECT_FALSE(w->DocumentCommands->HasUnsavedWork());
}

// The file holds nothing but the layer's saved object bytes. Names with the old extension, in
// either letter case, open as a one-page lesson with both boxes, shown on screen and stored in the
// page.
TEST_F(DocumentCommands, OldObjectFilesByNameOrByTheirFirstBytesGiveTheSamePage) {
    drawBox();
    addBox(QRect(300, 300, 50, 50));
    const QByteArray objects = layer()->saveObjects();
    for (const QString &name : {QStringLiteral("board.old-swtb"), QStringLiteral("BOARD2.OLD-SWTB")}) {
        SCOPED_TRACE(name.toStdString());
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(objects);
        f.close();
        press(w->btnMouse);
        // An extra page before each open makes the expected page count of 1 show that the open
        // replaced the lesson instead of adding to it.
        doc()->AddPage();
        dialogs.answers = {QMessageBox::No};
        w->OpenDocumentFile(path(name));
        EXPECT_EQ(doc()->PageCount(), 1);
        EXPECT_EQ(layer()->objectCount(), 2);
        VectorLayer page;
        doc()->CurrentPage()->RestoreObjects(&page);
        EXPECT_EQ(page.objectCount(), 2);
    }
    EXPECT_EQ(BusyCount, 0);
}

// The lesson was saved, so New and Open raise no question. Opening switches to presentation with
// the pen, quick move and the interactive page; it shows the draw form and the page's captured
// desktop background, and leaves the lesson unmodified under the opened file's name.
TEST_F(DocumentCommands, AfterOpenPresentationWithMoveAndTheInteractivePage) {
    drawBox();
    dialogs.files = {{path(QStringLiteral("l.xslate")), 2}};
    w->btnSaveClick();
    press(w->btnRemoveAllObjects);
    press(w->btnSelect);

    dialogs.asked.clear();
    w->OpenDocumentFile(path(QStringLiteral("l.xslate")));
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_TRUE(w->btnPenEraser->isChecked());
    EXPECT_TRUE(w->btnQuickMove->isChecked());
    EXPECT_TRUE(w->btnInteractivePage->isChecked());
    EXPECT_TRUE(w->pnlDraw->InteractivePage);
    EXPECT_EQ(w->pnlDraw->OperationMode(), dpomDesign);
    EXPECT_TRUE(w->frmDraw->isVisible());
    EXPECT_EQ(layer()->objectCount(), 1);
    // The page's own background: the desktop it was drawn on.
    EXPECT_EQ(layer()->pageImage().pixelColor(700, 700), kDesktopColor);
    EXPECT_FALSE(doc()->Modified());
    EXPECT_EQ(doc()->FileName(), path(QStringLiteral("l.xslate")));
}

// Cancel on the save question ends the open before anything is read, so the mode stays unchanged.
// After No, a file that cannot be read only adds an error naming it, and the open lesson stays:
// one page, one box, the default name. The mode has already switched to the pen at that point.
TEST_F(DocumentCommands, OpenAsksAboutChangesAndADamagedFileKeepsTheLesson) {
    drawBox();
    QFile bad(path(QStringLiteral("bad.slate")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a lesson at all");
    bad.close();
    QFile old(path(QStringLiteral("bad.old-swtb")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("IEV and then nothing that reads");
    old.close();

    dialogs.answers = {QMessageBox::Cancel};
    w->OpenDocumentFile(bad.fileName());
    EXPECT_EQ(dialogs.asked, QStringList({QStringLiteral("message Document changed. Save document?")}));
    EXPECT_TRUE(w->btnObjects->isChecked()) << "a cancelled open changes nothing";

    for (const QString &file : {bad.fileName(), old.fileName()}) {
        SCOPED_TRACE(file.toStdString());
        dialogs.asked.clear();
        dialogs.answers = {QMessageBox::No};
        w->OpenDocumentFile(file);
        EXPECT_EQ(
            dialogs.asked,
            QStringList({QStringLiteral("message Document changed. Save document?"),
                         QStringLiteral("message File \"%1\" has not valid Slatewise format\n\ror is saved "
                                        "in newer version of Slatewise.")
                             .arg(file)}));
        EXPECT_EQ(doc()->PageCount(), 1);
        EXPECT_EQ(layer()->objectCount(), 1) << "the open lesson is still on screen";
        EXPECT_EQ(doc()->FileName(), QStringLiteral("Document1.slate"));
        EXPECT_TRUE(w->btnPenEraser->isChecked());
    }
    // A path that names no file: nothing is asked, nothing changes.
    dialogs.asked.clear();
    // The lesson is still changed, yet nothing is asked, so a path naming no file ends the open
    // before the save question.
    w->OpenDocumentFile(path(QStringLiteral("missing.slate")));
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(layer()->objectCount(), 1);
}

// A cancelled Open dialog leaves the empty lesson; a chosen file loads it. The dialog offers two
// types: the lesson files, and all files.
TEST_F(DocumentCommands, OpenButtonRunsTheOpenDialog) {
    drawBox();
    dialogs.files = {{path(QStringLiteral("o.slate")), 1}};
    w->btnSaveClick();
    press(w->btnRemoveAllObjects);
    dialogs.asked.clear();
    dialogs.files = {{QString(), 1}};
    w->btnLoadClick();
    EXPECT_EQ(layer()->objectCount(), 0);
    dialogs.files = {{path(QStringLiteral("o.slate")), 1}};
    w->btnLoadClick();
    EXPECT_EQ(layer()->objectCount(), 1);
    EXPECT_EQ(dialogs.asked.first(), QStringLiteral("file Slatewise - Open file"));
    QStringList descriptions;
    for (const TDocumentFileType &t : dialogs.types.last())
        descriptions << t.Description;
    EXPECT_EQ(descriptions, QStringList({"Slatewise file (*.slate;*.xslate)", "All files (*.*)"}));
}

// On the close query, Yes followed by a cancelled file dialog counts as Cancel. Yes with the name
// "ink" and type 2 saves ink.xslate, the unstored ink becomes one picture object, and afterwards
// nothing is left to ask.
TEST_F(DocumentCommands, SaveQuestionYesSavesTheInkWithTheExtensionCancelledDialogIsCancel) {
    writeInk();
    ASSERT_TRUE(w->DocumentCommands->HasUnsavedWork());

    // Yes, then the file dialog cancelled: nothing saved, closing stays off.
    dialogs.answers = {QMessageBox::Yes};
    dialogs.files = {{QString(), 1}};
    bool canClose = true;
    w->FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);

    // Yes, a name without extension and the XSLATE type: lesson.xslate with the ink in it.
    dialogs.asked.clear();
    dialogs.answers = {QMessageBox::Yes};
    dialogs.files = {{path(QStringLiteral("ink")), 2}};
    // Set to false first, so the true that follows can only come from the query itself.
    canClose = false;
    w->FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(dialogs.asked, QStringList({QStringLiteral("message Document changed. Save document?"),
                                          QStringLiteral("file Slatewise - Enter new file name")}));
    // The save-question dialog offers four types, one fewer than Save.
    EXPECT_EQ(dialogs.types.last().size(), 4);
    const std::vector<VectObject> saved = objectsIn(path(QStringLiteral("ink.xslate")));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.front().kind, vkPicture);
    EXPECT_FALSE(doc()->Modified());
    // Painting goes on; there is nothing left to ask about.
    EXPECT_TRUE(w->pnlDraw->IsPainting());
    dialogs.asked.clear();
    w->FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

// A failed save reports the system's reason and keeps the default name and the modified flag.
// During the close query, a failed save counts as Cancel. A page image that cannot be read ends
// the save after the Yes to overwrite, and the file from before keeps its bytes.
TEST_F(DocumentCommands, FailedSavesShowWhyAndKeepTheProgramAndTheEarlierFile) {
    drawBox();
    const QString missingFolder = path(QStringLiteral("no/such/folder/x.slate"));

    dialogs.files = {{missingFolder, 1}};
    w->btnSaveClick();
    // Exactly two questions: the file dialog, then the error message.
    ASSERT_EQ(dialogs.asked.size(), 2);
    EXPECT_TRUE(dialogs.asked.last().startsWith(QStringLiteral("message Cannot create")));
    EXPECT_TRUE(dialogs.asked.last().contains(QStringLiteral("No such file or directory")))
        << dialogs.asked.last().toStdString();
    EXPECT_EQ(doc()->FileName(), QStringLiteral("Document1.slate"));
    EXPECT_TRUE(doc()->Modified());

    // The save question: a failing save counts as Cancel.
    dialogs.asked.clear();
    dialogs.answers = {QMessageBox::Yes};
    dialogs.files = {{missingFolder, 1}};
    bool canClose = true;
    w->FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);
    EXPECT_TRUE(dialogs.asked.last().contains(QStringLiteral("No such file or directory")));

    // A page image that cannot be read ends the save; the earlier file stays as it was.
    const QString earlier = path(QStringLiteral("earlier.slate"));
    dialogs.files = {{earlier, 1}};
    w->btnSaveClick();
    const QByteArray before = contents(earlier);
    ASSERT_FALSE(before.isEmpty());
    const QString folder = doc()->CurrentPage()->PageImagesFolder();
    ASSERT_FALSE(folder.isEmpty());
    QDir().mkpath(folder);
    // A symbolic link to a file that does not exist, so the page folder lists a picture that
    // cannot be read.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("gone.png")), folder + QStringLiteral("broken.png")));
    dialogs.asked.clear();
    dialogs.files = {{earlier, 1}};
    dialogs.answers = {QMessageBox::Yes};
    w->btnSaveClick();
    EXPECT_TRUE(dialogs.asked.last().contains(QStringLiteral("broken.png")))
        << dialogs.asked.last().toStdString();
    EXPECT_EQ(contents(earlier), before);
}

// The close query passes silently on a lesson without changes. With changes, Cancel keeps the
// window open and No lets it close without saving, one question each.
TEST_F(DocumentCommands, CloseAsksOnlyWithUnsavedWork) {
    bool canClose = false;
    w->FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    EXPECT_TRUE(dialogs.asked.isEmpty());

    drawBox();
    // `canClose` carries over between rounds, so each round must set it itself for the expectation
    // to hold.
    for (auto answer : {QMessageBox::Cancel, QMessageBox::No}) {
        dialogs.answers = {answer};
        w->FormCloseQuery(canClose);
        EXPECT_EQ(canClose, answer == QMessageBox::No);
    }
    EXPECT_EQ(dialogs.asked.size(), 2);
}

TEST_F(DocumentCommands, PageSwitchStoresShowsAndMarksModified) {
    RecordingPagesPanel panel;
    panel.document = doc();
    w->DocumentBinding->SetPagesPanel(&panel);
    press(w->btnObjects);
    addBox(QRect(10, 10, 40, 40));
    // The new page becomes current with an empty layer. The box has not been stored yet; the
    // switch back below shows it in page 0, so the first switch stored the layer into the page it
    // left.
    doc()->AddPage();
    EXPECT_EQ(layer()->objectCount(), 0);
    dialogs.files = {{path(QStringLiteral("two.slate")), 1}};
    w->btnSaveClick();
    ASSERT_FALSE(doc()->Modified());

    panel.calls.clear();
    // The switch asks the panel to show page 0 and then its images, in that order, and marks the
    // lesson modified even though nothing was drawn.
    doc()->SetCurrentPageIndex(0);
    EXPECT_TRUE(doc()->Modified()) << "switching pages marks the lesson modified, drawn on or not";
    EXPECT_EQ(layer()->objectCount(), 1);
    EXPECT_EQ(panel.calls, QStringList({"show 0", "images 0"}));

    // With the pen in hand, painting resumes on the new page and the ink went into the old one.
    writeInk();
    doc()->SetCurrentPageIndex(1);
    EXPECT_TRUE(w->pnlDraw->IsPainting());
    VectorLayer first;
    doc()->GetPage(0)->RestoreObjects(&first);
    // Page 0 now holds the box and the ink as a picture, which shows that the switch stored the
    // ink into the page it left.
    EXPECT_EQ(first.objectCount(), 2);

    panel.calls.clear();
    // A change of the page count only asks the panel to rebuild its thumbnails.
    w->DocumentChanged(doc(), docPageCount);
    EXPECT_EQ(panel.calls, QStringList({"rebuild"}));
    // The panel lives on this test's stack, so it is unhooked before it goes away.
    w->DocumentBinding->SetPagesPanel(nullptr);
}
