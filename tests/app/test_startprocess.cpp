// The program as a process (offscreen platform): single instance and the command line.
#include "e2esupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Writes a one-byte file and returns its absolute path, the exact form the running program prints
// after "open document: ", so the tests can build the whole expected log line from it.
QString makeFile(const QString &folder, const QString &name) {
    QFile f(QDir(folder).filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write("x");
    return QFileInfo(f).absoluteFilePath();
}

} // namespace

TEST(StartProcess, SecondStartHandsItsArgumentsToTheFirstAndEnds) {
    e2e::AppRun first;
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(first.waitForLine(QStringLiteral("toolbar shown"), 10000)) << first.log().toStdString();

    QTemporaryDir work;
    // The hand-over passes only the relative name and work's path as the second start's folder, so
    // the first instance must join the two to log the absolute path held in doc.
    const QString doc = makeFile(work.path(), QStringLiteral("lesson one.slate"));
    EXPECT_EQ(first.runAgain({QStringLiteral("lesson one.slate"), QStringLiteral("second arg")}, work.path()),
              0);
    EXPECT_TRUE(first.waitForLine(QStringLiteral("open document: ") + doc, 5000))
        << first.log().toStdString();
    EXPECT_TRUE(first.log().contains(
        QStringLiteral("command line received: QList(\"lesson one.slate\", \"second arg\")")));

    // Without arguments: the second start ends, the first opens nothing.
    EXPECT_EQ(first.runAgain({}, work.path()), 0);
    EXPECT_TRUE(first.waitForLine(QStringLiteral("command line received: QList()"), 5000));
    // One open across all hand-overs so far means the argument-free start opened nothing new.
    EXPECT_EQ(first.log().count(QStringLiteral("open document:")), 1);

    // A missing file is ignored.
    EXPECT_EQ(first.runAgain({QStringLiteral("missing.slate")}, work.path()), 0);
    // The quoted name only appears in the received command line, so this waits until the hand-over
    // has been handled before the count is checked.
    EXPECT_TRUE(first.waitForLine(QStringLiteral("\"missing.slate\""), 5000));
    EXPECT_EQ(first.log().count(QStringLiteral("open document:")), 1);
    // After three hand-overs, one naming a missing file, the first instance is still running.
    EXPECT_EQ(first.process().state(), QProcess::Running);
}

TEST(StartProcess, CommandLineDocumentOpensAboutOneSecondAfterStart) {
    e2e::AppRun run;
    const QString doc = makeFile(run.home(), QStringLiteral("start.xslate"));
    ASSERT_TRUE(run.start({doc}));
    ASSERT_TRUE(run.waitForLine(QStringLiteral("open document: ") + doc, 10000)) << run.log().toStdString();
    // The timer cannot fire early; an upper bound would only measure the machine.
    EXPECT_GE(run.lineTimeMs(QStringLiteral("open document:")), 950);
    EXPECT_LT(run.log().indexOf(QStringLiteral("toolbar shown")),
              run.log().indexOf(QStringLiteral("open document")));
}

TEST(StartProcess, MissingCommandLineFileIsIgnored) {
    e2e::AppRun run;
    ASSERT_TRUE(run.start({QStringLiteral("/nonexistent/lesson.slate")}));
    // Both lines are awaited before absence is checked, so the timer that would open the file has
    // had its turn; checking earlier would pass trivially.
    ASSERT_TRUE(run.waitForLine(QStringLiteral("activation timer"), 10000)) << run.log().toStdString();
    ASSERT_TRUE(run.waitForLine(QStringLiteral("splash hidden"), 5000));
    EXPECT_FALSE(run.log().contains(QStringLiteral("open document")));
    EXPECT_EQ(run.process().state(), QProcess::Running);
}
