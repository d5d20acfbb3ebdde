// The text form of panel arrangements and the stored layouts: every program layout reads
// and writes back to the same text, both file forms, refused input, the size files, the
// pen presets' palette file and a missing layout file.
#include "kxdrawproppencil.h"
#include "kxprophandmode.h"
#include "layouttree.h"
#include "storedlayout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The thirteen layout files shipped with the program; each must read in and write back unchanged.
const char *const kLayouts[] = {"Line.swlay",     "Box.swlay",    "Ellipse.swlay",   "Polygon.swlay",
                                "PolyLine.swlay", "Bitmap.swlay", "Text.swlay",      "Memo.swlay",
                                "Angle.swlay",    "Ruler.swlay",  "LineLabel.swlay", "DrawQuick.swlay",
                                "HandMode.swlay"};

// SW_LAYOUTS_DIR is a build-time string macro naming the folder that holds those files.
QString sourceLayouts() {
    return QStringLiteral(SW_LAYOUTS_DIR);
}

// On failure, ASSERT_TRUE returns only from this helper, not from the calling test. The file is
// closed when f goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// Round trip: parsing and then writing must reproduce the file text exactly, and each layout must
// have at least one element under its root.
TEST(LayoutTree, EveryProgramLayoutWritesBackItsOwnText) {
    for (const char *name : kLayouts) {
        SCOPED_TRACE(name);
        QFile f(QDir(sourceLayouts()).filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        TLayoutTree tree;
        QString error;
        ASSERT_TRUE(TLayoutTree::parse(text, tree, &error)) << error.toStdString();
        EXPECT_EQ(tree.write(), text);
        EXPECT_FALSE(tree.root.children.empty());
    }
}

TEST(LayoutTree, KeyedAndStreamFormsCarryTheSameArrangement) {
    TLayoutTree tree;
    QString error;
    // The stream form is the header line, a root line, then children indented two spaces per
    // level. Each line is a kind and a name followed by flags or key=value settings.
    ASSERT_TRUE(TLayoutTree::parse(QStringLiteral("slatewise-layout 1\nroot horizontal\n"
                                                  "group grpA horizontal margins=2,0,2,4\n"
                                                  "  item itmB caption=top halign=end\n"
                                                  "  item itmC hidden\n"
                                                  "group grpD plain valign=fill\n"),
                                   tree, &error))
        << error.toStdString();
    const TLayoutNode *b = tree.find(QStringLiteral("itmB"));
    ASSERT_TRUE(b);
    // caption=top sets both caption and captionTop.
    EXPECT_TRUE(b->caption && b->captionTop);
    EXPECT_EQ(b->halign, TLayoutAlign::End);
    EXPECT_TRUE(tree.find(QStringLiteral("itmC"))->hidden);
    EXPECT_EQ(tree.find(QStringLiteral("grpA"))->margins, QMargins(2, 0, 2, 4));
    // plain leaves caption off.
    EXPECT_FALSE(tree.find(QStringLiteral("grpD"))->caption);

    // The keyed form is found under its key, also among other sections.
    const QString keyed = QStringLiteral("[otherPanel]\nslatewise-layout 1\nroot\n") +
                          tree.writeKeyed(QStringLiteral("layProperties"));
    TLayoutTree fromKeyed, fromStream;
    ASSERT_TRUE(TLayoutTree::parseAnyForm(keyed, QStringLiteral("layProperties"), fromKeyed, &error));
    // parseAnyForm also accepts plain stream text, where the key plays no part.
    ASSERT_TRUE(TLayoutTree::parseAnyForm(tree.write(), QStringLiteral("layProperties"), fromStream, &error));
    EXPECT_EQ(fromKeyed, tree);
    EXPECT_EQ(fromStream, tree);
    TLayoutTree none;
    // A key that is not present fails, and the error names that key.
    EXPECT_FALSE(TLayoutTree::parseAnyForm(keyed, QStringLiteral("layOther"), none, &error));
    EXPECT_NE(error.indexOf(QStringLiteral("layOther")), -1);
}

// Each case must fail, name its reason in the error and leave the tree unchanged. Four spaces
// under root is one level too deep, one space is not a multiple of two, and margins with three
// numbers counts as an unknown setting.
TEST(LayoutTree, MalformedTextIsRefusedWithTheLine) {
    const struct {
        const char *text;
        const char *why;
    } cases[] = {
        {"", "not a panel layout"},
        {"<?xml version=\"1.0\"?>\n<layout/>\n", "not a panel layout"},
        {"slatewise-layout 1\ngroup a\n", "root"},
        {"slatewise-layout 1\nroot\n    item a\n", "deeper"},
        {"slatewise-layout 1\nroot\nitem a\n  item b\n", "cannot hold"},
        {"slatewise-layout 1\nroot\ngroup a\n item b\n", "multiple of two"},
        {"slatewise-layout 1\nroot\nitem a bold\n", "unknown setting"},
        {"slatewise-layout 1\nroot\nitem a\nitem a\n", "twice"},
        {"slatewise-layout 1\nroot\nwidget a\n", "unknown kind"},
        {"slatewise-layout 1\nroot\nitem 9a\n", "valid name"},
        {"slatewise-layout 1\nroot\ngroup a margins=1,2,3\n", "unknown setting"},
        {"slatewise-layout 1\nroot hidden\n", "unknown setting"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        TLayoutTree tree;
        // root.horizontal is set beforehand, so a parse that reset the tree would be detected.
        tree.root.horizontal = true;
        const TLayoutTree before = tree;
        QString error;
        EXPECT_FALSE(TLayoutTree::parse(QLatin1String(c.text), tree, &error));
        EXPECT_NE(error.indexOf(QLatin1String(c.why)), -1) << error.toStdString();
        EXPECT_EQ(tree, before);
    }
}

TEST(StoredLayout, SizeFileAndMissingFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Box.swlay"));
    QString error;
    // Write stores the layout text and, next to it, a size file named after the path plus ".ini".
    ASSERT_TRUE(TStoredLayout::Write(path, "slatewise-layout 1\nroot\n", 612, 240, &error));
    TStoredLayout read = TStoredLayout::Read(QStringLiteral("Box.swlay"), dir.path());
    EXPECT_EQ(read.LayoutStream, QByteArray("slatewise-layout 1\nroot\n"));
    EXPECT_EQ(read.FormWidth, 612);
    EXPECT_EQ(read.FormHeight, 240);

    // Without its size file a layout is 100 x 100.
    ASSERT_TRUE(QFile::remove(path + QStringLiteral(".ini")));
    read = TStoredLayout::Read(QStringLiteral("Box.swlay"), dir.path());
    EXPECT_EQ(read.FormWidth, 100);
    EXPECT_EQ(read.FormHeight, 100);

    // A missing layout file is the start-up error.
    try {
        TStoredLayout::Read(QStringLiteral("Line.swlay"), dir.path());
        FAIL() << "no error for a missing layout";
    } catch (const TLayoutFileError &e) {
        // The message begins with the quoted full path of the missing file.
        EXPECT_TRUE(e.Message().startsWith(
            QStringLiteral("Cannot open file \"%1\". ").arg(dir.filePath(QStringLiteral("Line.swlay")))))
            << e.what();
    }
    // Both property panels take their layouts from the given folder when constructed, so an empty
    // folder makes their constructors throw.
    EXPECT_THROW(TkxPropHandMode(dir.path()), TLayoutFileError);
    EXPECT_THROW(TkxDrawPropPencil(dir.path()), TLayoutFileError);

    // A layout file that cannot be written leaves its size file alone.
    const QString blocked = dir.filePath(QStringLiteral("folder.swlay"));
    // A folder in place of the layout file makes writing fail, and no .ini file is created either.
    ASSERT_TRUE(QDir().mkdir(blocked));
    EXPECT_FALSE(TStoredLayout::Write(blocked, "x", 1, 1, &error));
    EXPECT_FALSE(QFile::exists(blocked + QStringLiteral(".ini")));
}

// The pencil panel reads DrawQuick.swlay. Without DrawQuick.swlay.palette, HasPalette is false and
// the form height falls back to 100. The palette file holds one entry per line: a CRLF ending is
// accepted and the empty line is skipped, which gives three entries.
TEST(StoredLayout, ThePaletteFileGivesThePresetsTheirColours) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeFile(dir.filePath(QStringLiteral("DrawQuick.swlay")), "slatewise-layout 1\nroot\n");
    {
        TkxDrawPropPencil pen(dir.path());
        EXPECT_FALSE(pen.HasPalette);
        EXPECT_EQ(pen.FormHeight, 100);
    }
    writeFile(dir.filePath(QStringLiteral("DrawQuick.swlay.palette")),
              "$000000FF\r\n$0000FF00\n\n$00FF0000\n");
    TkxDrawPropPencil pen(dir.path());
    EXPECT_TRUE(pen.HasPalette);
    EXPECT_EQ(pen.Palette, QStringList({"$000000FF", "$0000FF00", "$00FF0000"}));
}
