// The file types of the document dialogs, the names Save really writes, the PDF export, and
// the long read step run off the user-interface thread.
#include "documentfiletypes.h"
#include "pdfexport.h"
#include "pumpingrunner.h"
#include "qtdocumentdialogs.h"
#include "swdocument.h"
#include "swpage.h"
#include "vectorlayer.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

using namespace DocumentFileTypes;

// The chosen type's extension replaces only the extension of the file name, never a dot in a
// folder name, so "/home/t.v/lesson" as type 1 gains ".slate". It comes out lower case, and an
// index outside 1 to 5 leaves the name as typed. The save-question list has four types, so index 5
// is out of range there.
TEST(DocumentFileTypes, ForceExtensionReplacesOrAddsTheChosenTypes) {
    const auto types = SaveTypes();
    const struct {
        QString typed;
        int type;
        QString result;
    } table[] = {
        {"lesson.txt", 2, "lesson.xslate"},
        {"lesson", 4, "lesson.png"},
        {"/home/t/my.lesson.slate", 3, "/home/t/my.lesson.bmp"},
        {"/home/t.v/lesson", 1, "/home/t.v/lesson.slate"},
        {"lesson.PNG", 4, "lesson.png"},
        {"handout.slate", 5, "handout.pdf"},
        {"keep.txt", 0, "keep.txt"},
        {"keep.txt", 6, "keep.txt"},
    };
    for (const auto &row : table)
        EXPECT_EQ(ForceExtension(row.typed, row.type, types), row.result) << row.typed.toStdString();
    EXPECT_EQ(SavePromptTypes().size(), 4);
    EXPECT_EQ(ForceExtension("a", 5, SavePromptTypes()), QStringLiteral("a"));
}

// Image types expand into one file per page, numbered from 1, and other types into the single
// named file. The document has three pages: the one it starts with and the two added.
TEST(DocumentFileTypes, TargetFilesAreThePageFilesOfAnExport) {
    QTemporaryDir temp;
    TSWDocument doc(temp.path() + QLatin1Char('/'));
    doc.AddPage();
    doc.AddPage();
    EXPECT_EQ(TargetFiles(doc, "/t/lesson.png"),
              QStringList({"/t/lesson_Page_1.png", "/t/lesson_Page_2.png", "/t/lesson_Page_3.png"}));
    EXPECT_EQ(TargetFiles(doc, "/t/lesson.bmp").size(), 3);
    EXPECT_EQ(TargetFiles(doc, "/t/lesson.slate"), QStringList({"/t/lesson.slate"}));
    EXPECT_EQ(TargetFiles(doc, "/t/lesson.pdf"), QStringList({"/t/lesson.pdf"}));
}

// The filter is the description followed by the patterns in parentheses, separated by spaces, even
// when the description already lists them with semicolons.
TEST(DocumentFileTypes, DialogFiltersShowTheDescriptionAndMatchThePatterns) {
    EXPECT_EQ(TQtDocumentDialogs::NameFilter(OpenTypes().at(0)),
              QStringLiteral("Slatewise file (*.slate;*.xslate) (*.slate *.xslate)"));
    EXPECT_EQ(TQtDocumentDialogs::NameFilter(SaveTypes().at(0)),
              QStringLiteral("SLATE  - Slatewise file (*.slate)"));
}

// The PDF has one page per lesson page at the lesson's size in points, and exporting leaves the
// document's name alone. A folder that does not exist gives false and an error naming the target
// file.
TEST(PdfExport, OnePagePerLessonPageAtThePageSizeAndTheDocumentUntouched) {
    QTemporaryDir temp;
    TSWDocument doc(temp.path() + QLatin1Char('/'));
    doc.SetPageWidth(1920);
    doc.SetPageHeight(1080);
    VectorLayer layer;
    const int box = layer.addObject();
    layer.updateObject(box, [](VectObject &o) {
        o.kind = vkBox;
        o.left = 100;
        o.top = 100;
        o.width = 300;
        o.height = 200;
        o.style = vsAll;
    });
    const int text = layer.addObject();
    layer.updateObject(text, [](VectObject &o) {
        o.kind = vkText;
        o.left = 500;
        o.top = 100;
        o.width = 300;
        o.height = 60;
        o.text = QStringLiteral("Photosynthesis");
        o.style = vsAll;
    });
    doc.CurrentPage()->StoreObjects(&layer);
    doc.AddPage()->SetBackgroundColor(0x0000FF00);
    doc.AddPage();
    doc.SetFileName(QStringLiteral("kept.slate"));
    const QString file = temp.filePath(QStringLiteral("out.pdf"));
    QString error;
    ASSERT_TRUE(ExportPagesPdf(doc, file, &error)) << error.toStdString();
    EXPECT_EQ(doc.FileName(), QStringLiteral("kept.slate"));

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // Counting the marker only with a newline, carriage return or space after it keeps "/Type
    // /Pages" out of the count.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 3)
        << "one PDF page per lesson page";
    // 1920 x 1080 pixels at 96 per inch: 1440 x 810 points.
    const QRegularExpression mediaBox(
        QStringLiteral("/MediaBox \\[0 0 (\\d+(?:\\.\\d+)?) (\\d+(?:\\.\\d+)?)\\]"));
    const QRegularExpressionMatch m = mediaBox.match(QString::fromLatin1(pdf));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_NEAR(m.captured(1).toDouble(), 1440, 1);
    EXPECT_NEAR(m.captured(2).toDouble(), 810, 1);
    // Shapes and text are drawn, not pasted: the only pictures are the three backgrounds,
    // and the letters come from a font.
    EXPECT_EQ(pdf.count("/Subtype /Image"), 3);
    EXPECT_TRUE(pdf.contains("/FontFile"));

    // A folder that does not exist: the reason comes back, nothing is written.
    EXPECT_FALSE(ExportPagesPdf(doc, temp.filePath(QStringLiteral("none/out.pdf")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("none/out.pdf"))) << error.toStdString();
}

// While the step runs away from the calling thread, events keep being processed: a 5 ms timer over
// a 150 ms step must tick at least five times, a loose bound. An exception thrown in the step
// comes back out of the call.
TEST(RunWhilePumping, TimersFireWhileTheStepRunsAndItsErrorComesBack) {
    int ticks = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start();
    std::atomic<bool> done{false};
    RunWhilePumping([&] {
        QThread::msleep(150);
        done = true;
    });
    EXPECT_TRUE(done);
    EXPECT_GE(ticks, 5) << "the busy window would have stood still";

    EXPECT_THROW(RunWhilePumping([] { throw std::runtime_error("inflate failed"); }), std::runtime_error);
}
