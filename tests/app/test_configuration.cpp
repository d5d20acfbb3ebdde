/*
 * Google Test cases for TSlatewiseConfiguration and IniReader::parseInteger. Folder stands in for
 * the executable's directory: a QTemporaryDir with a "board" executable path and, when a case
 * writes one, a "board.configuration" file beside it. Each test builds a configuration from an
 * executable path and a data folder path. It then checks whether portable mode is on, which
 * folders that choice yields and creates on disk, the keyboard command setting, and the integer
 * notation the settings are read with.
 */
#include "inireader.h"
#include "slatewiseconfiguration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The temporary directory is deleted with the Folder, so each loop iteration that declares one
// starts from an empty folder.
struct Folder {
    QTemporaryDir dir;
    QString exe() const { return dir.filePath(QStringLiteral("board")); }
    void writeConfiguration(const QByteArray &text) const {
        QFile f(dir.filePath(QStringLiteral("board.configuration")));
        // ASSERT_TRUE in a void helper only leaves writeConfiguration; the failure is still
        // recorded and the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

} // namespace

// Only the last suffix of the file name is replaced, or one is added when there is none:
// "/a.b/c.d.e" gives "c.d.configuration", and the dot in the folder name is untouched.
TEST(Configuration, FileNameReplacesTheExtension) {
    EXPECT_EQ(TSlatewiseConfiguration::ConfigurationFileFor(QStringLiteral("/opt/tools/board.exe")),
              QStringLiteral("/opt/tools/board.configuration"));
    EXPECT_EQ(TSlatewiseConfiguration::ConfigurationFileFor(QStringLiteral("/usr/bin/slatewise")),
              QStringLiteral("/usr/bin/slatewise.configuration"));
    EXPECT_EQ(TSlatewiseConfiguration::ConfigurationFileFor(QStringLiteral("/a.b/c.d.e")),
              QStringLiteral("/a.b/c.d.configuration"));
}

// Which configuration file contents give portable mode.
TEST(Configuration, ExecutedFromUSBRows) {
    struct Case {
        const char *name;
        const char *content; // nullptr: no file
        bool portable;
    };
    // Portable mode is the default. It is switched off only by a readable file whose [SLATEWISE]
    // section has a first ExecutedFromUSB value that parses as the integer 0, and "$0" counts as
    // zero. Section and key names match regardless of letter case and surrounding blanks, and CRLF
    // line ends and ';' comment lines are accepted.
    const Case cases[] = {
        {"no file", nullptr, true},
        {"zero", "[SLATEWISE]\nExecutedFromUSB=0\n", false},
        {"one", "[SLATEWISE]\nExecutedFromUSB=1\n", true},
        {"other integer", "[SLATEWISE]\nExecutedFromUSB=-7\n", true},
        {"not an integer", "[SLATEWISE]\nExecutedFromUSB=yes\n", true},
        {"empty value", "[SLATEWISE]\nExecutedFromUSB=\n", true},
        {"other section", "[OTHER]\nExecutedFromUSB=0\n", true},
        {"no key", "[SLATEWISE]\nSomething=0\n", true},
        {"letter case and blanks", "; note\r\n[ slatewise ]\r\n  executedfromusb = 0 \r\n", false},
        {"first key wins", "[SLATEWISE]\nExecutedFromUSB=0\nExecutedFromUSB=1\n", false},
        {"hexadecimal zero", "[SLATEWISE]\nExecutedFromUSB=$0\n", false},
        {"garbage", "\x01\x02\xff[[[=\n", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        if (c.content)
            f.writeConfiguration(c.content);
        TSlatewiseConfiguration conf(f.exe(), QStringLiteral("/unused"));
        EXPECT_EQ(conf.ExecutedFromUSB(), c.portable);
    }
}

TEST(Configuration, UnreadableFileMeansPortable) {
    Folder f;
    // A folder where the file should be cannot be read as one, even by root.
    ASSERT_TRUE(QDir(f.dir.path()).mkdir(QStringLiteral("board.configuration")));
    // A folder standing where the file should be counts as an unreadable file, which leaves
    // portable mode on.
    TSlatewiseConfiguration conf(f.exe(), QStringLiteral("/unused"));
    EXPECT_TRUE(conf.ExecutedFromUSB());
}

TEST(Configuration, PortableFoldersBesideTheExecutable) {
    Folder f;
    TSlatewiseConfiguration conf(f.exe(), QStringLiteral("/unused"));
    // In portable mode every folder hangs off the absolute path of the executable's directory, and
    // each path returned ends in '/'.
    const QString app = QFileInfo(f.dir.path()).absoluteFilePath() + QLatin1Char('/');
    EXPECT_EQ(conf.AppFolder(), app);
    EXPECT_EQ(conf.ImagesFolder(), app + QStringLiteral("Images/"));
    EXPECT_EQ(conf.CapturesFolder(), app + QStringLiteral("Images/Captures/"));
    // Constructing the configuration already creates the Captures folder on disk.
    EXPECT_TRUE(QFileInfo(app + QStringLiteral("Images/Captures")).isDir());
    EXPECT_TRUE(conf.TempFolder().endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo(conf.TempFolder()).isDir());
}

TEST(Configuration, PerUserFoldersUnderTheDataFolder) {
    Folder f;
    f.writeConfiguration("[SLATEWISE]\nExecutedFromUSB=0\n");
    QTemporaryDir data;
    TSlatewiseConfiguration conf(f.exe(), data.path());
    // With ExecutedFromUSB=0 the folders sit under the given data folder, in fixed subfolders, and
    // nothing is created beside the executable.
    EXPECT_EQ(conf.ImagesFolder(), data.path() + QStringLiteral("/Veltrix/Slatewise/Images/"));
    EXPECT_EQ(conf.CapturesFolder(), data.path() + QStringLiteral("/Veltrix/Slatewise/Images/Captures/"));
    EXPECT_TRUE(QFileInfo(data.path() + QStringLiteral("/Veltrix/Slatewise/Images/Captures")).isDir());
    EXPECT_FALSE(QFileInfo(f.dir.filePath(QStringLiteral("Images"))).exists());
}

TEST(Configuration, NoDataFolderFromTheSystemStartsAtTheRoot) {
    Folder f;
    f.writeConfiguration("[SLATEWISE]\nExecutedFromUSB=0\n");
    // An empty data folder path is not replaced by another one; the same subfolders are then
    // rooted at "/".
    TSlatewiseConfiguration conf(f.exe(), QString());
    EXPECT_EQ(conf.ImagesFolder(), QStringLiteral("/Veltrix/Slatewise/Images/"));
}

TEST(Configuration, EnsureFolderCreatesParentsAndToleratesFailure) {
    QTemporaryDir dir;
    const QString deep = dir.filePath(QStringLiteral("a/b/c/"));
    // EnsureFolder creates any missing parents and returns its argument unchanged, even when the
    // folder already exists.
    EXPECT_EQ(TSlatewiseConfiguration::EnsureFolder(deep), deep);
    EXPECT_TRUE(QFileInfo(deep).isDir());
    EXPECT_EQ(TSlatewiseConfiguration::EnsureFolder(deep), deep) << "an existing folder is fine";

    // A file in the way: the folder cannot be made, the path still comes back.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    // A plain file named "file" stands in the way, so "file/sub/" cannot be created; EnsureFolder
    // still returns the path and raises no error.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString blocked = dir.filePath(QStringLiteral("file/sub/"));
    EXPECT_EQ(TSlatewiseConfiguration::EnsureFolder(blocked), blocked);
    EXPECT_FALSE(QFileInfo(blocked).isDir());
}

TEST(Configuration, KeyboardCommandSetting) {
    Folder f;
    // Without a configuration file the keyboard command defaults to "onboard". A configured value
    // comes back whole, spaces and arguments included.
    EXPECT_EQ(TSlatewiseConfiguration(f.exe(), QString()).KeyboardCommand(), QStringLiteral("onboard"));
    f.writeConfiguration("[SLATEWISE]\nKeyboardCommand=florence --use-config x\n");
    EXPECT_EQ(TSlatewiseConfiguration(f.exe(), QString()).KeyboardCommand(),
              QStringLiteral("florence --use-config x"));
}

TEST(IniReader, Integers) {
    struct Case {
        const char *text;
        std::optional<int> value;
    };
    // Accepted: an optional sign, decimal digits, "$" or "0x" hexadecimal, and surrounding blanks.
    // Rejected with no value: empty text, words, fractions, trailing letters and values outside
    // int, while int's minimum still parses.
    const Case cases[] = {{"0", 0},
                          {"42", 42},
                          {"-3", -3},
                          {"+5", 5},
                          {"$1F", 31},
                          {"0x10", 16},
                          {"yes", {}},
                          {"", {}},
                          {"1.5", {}},
                          {"12abc", {}},
                          {"99999999999", {}},
                          {" 7 ", 7},
                          {"-2147483648", std::numeric_limits<int>::min()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IniReader::parseInteger(QString::fromLatin1(c.text)), c.value);
    }
}
