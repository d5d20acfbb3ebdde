/*
 * Tests the conversion tool as a separate process: document to document in compressed and plain
 * forms, pages to one picture each, an objects file to a one-page document, and failures. Each run
 * removes the display variables from the environment, so the tool must work without a display.
 * Results are checked through the exit code, standard error and which files are or are not
 * written.
 */
#include "documenttestutil.h"
#include "swpage.h"
#include "vectorlayer.h"

#include <QFile>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QString Data = QStringLiteral(SW_TEST_DATA_DIR "/document/");

struct ConvertRun {
    int exitCode = -1;
    QString err;
};

// Runs the conversion as its own process with no display and no platform chosen.
ConvertRun convert(const QStringList &args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM removed, the tool has no display or
    // platform chosen for it by the environment.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start(SW_CONVERT_TOOL, args);
    // A 60-second limit keeps a hanging tool from stalling the run.
    EXPECT_TRUE(p.waitForFinished(60000));
    ConvertRun r;
    // A crash counts as -2, which differs from every exit code checked here and from the -1
    // default.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(Convert, DocumentToDocument) {
    QTemporaryDir out;
    // Compressed to plain: this program's own file comes out byte for byte.
    const QString plain = out.filePath("copy.xslate");
    // lesson.slate is the compressed form, and its plain output must equal the stored
    // lesson.xslate byte for byte.
    ConvertRun r = convert({"--convert", Data + "lesson.slate", plain});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(readFile(plain), readFile(Data + "lesson.xslate"));

    const QString compressed = out.filePath("copy.slate");
    r = convert({"--convert", Data + "handwritten.xslate", compressed});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    RecordedDocument d;
    ASSERT_TRUE(d->LoadFromFile(compressed));
    ASSERT_EQ(d->PageCount(), 2);
    EXPECT_EQ(d->GetPage(0)->BackgroundColor(), 255u);
}

TEST(Convert, PagesToPictures) {
    QTemporaryDir out;
    // Picture output turns the chosen name p.png into p_Page_<n>.png, one file per page, each
    // 64x48 as requested.
    ConvertRun r = convert({"--convert", Data + "lesson.xslate", out.filePath("p.png"), "--page-size", "64x48"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QImage first(out.filePath("p_Page_1.png"));
    const QImage second(out.filePath("p_Page_2.png"));
    ASSERT_EQ(first.size(), QSize(64, 48));
    ASSERT_EQ(second.size(), QSize(64, 48));
    EXPECT_EQ(first.pixelColor(1, 1), QColor(230, 240, 255));
    // The lesson gives exactly two picture files, so no third one exists.
    EXPECT_FALSE(QFile::exists(out.filePath("p_Page_3.png")));

    // No size given and no screen: the default page.
    r = convert({"--convert", Data + "lesson.xslate", out.filePath("d.bmp")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Without --page-size and without a screen, pages come out at 1920x1080.
    EXPECT_EQ(QImage(out.filePath("d_Page_2.bmp")).size(), QSize(1920, 1080));
}

TEST(Convert, ObjectsFileBecomesOnePage) {
    QTemporaryDir out;
    const ConvertRun r = convert({"--convert", Data + "objects.old-swtb", out.filePath("o.xslate")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    RecordedDocument d;
    ASSERT_TRUE(d->LoadFromFile(out.filePath("o.xslate")));
    ASSERT_EQ(d->PageCount(), 1);
    VectorLayer layer;
    d->CurrentPage()->RestoreObjects(&layer);
    EXPECT_EQ(layer.objectCount(), 3);
}

TEST(Convert, FailuresExitOneWithTheMessage) {
    QTemporaryDir out;
    const QString missing = out.filePath("missing.slate");
    // The expected text keeps the newline-then-carriage-return order in which the message is
    // printed.
    const QString format = "has not valid Slatewise format\n\ror is saved in newer version of Slatewise.";
    const QString badObjects = out.filePath("bad.old-swtb");
    QFile f(badObjects);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes start with IEV, so the file is read as objects, but the rest is not accepted.
    f.write("IEV\xff\xff\xff\xff");
    f.close();
    // Each case gives the arguments and a piece of text that standard error must contain, with
    // exit code 1 in every case.
    const struct {
        const char *name;
        QStringList args;
        QString expected;
    } cases[] = {
        {"missing input",
         {"--convert", missing, out.filePath("o.slate")},
         QStringLiteral("File \"%1\" not found.").arg(missing)},
        {"truncated input",
         {"--convert", Data + "truncated.slate", out.filePath("o.slate")},
         QStringLiteral("File \"%1\" ").arg(Data + "truncated.slate") + format},
        {"newer version", {"--convert", Data + "newer-version.xslate", out.filePath("o.slate")}, format},
        {"input of another kind", {"--convert", Data + "../document", out.filePath("o.slate")}, "not found"},
        {"bad objects file", {"--convert", badObjects, out.filePath("o.slate")}, format},
        {"output of another kind", {"--convert", Data + "lesson.slate", out.filePath("o.txt")}, "o.txt"},
        {"no output", {"--convert", Data + "lesson.slate"}, "Usage"},
        {"bad page size",
         {"--convert", Data + "lesson.slate", out.filePath("o.png"), "--page-size", "0x5"},
         "Usage"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ConvertRun r = convert(c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(c.expected)) << r.err.toStdString();
    }
    // No failing run may leave any o* output file behind.
    EXPECT_TRUE(QDir(out.path()).entryList({"o*"}).isEmpty());
}
