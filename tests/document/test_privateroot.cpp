// The program's private temporary root: made for the user alone, never taken over from a
// link or from another user, and swept of dead runs without following links out of it.
#include "privateroot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t modeOf(const QString &path) {
    struct stat st {};
    lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

uid_t ownerOf(const QString &path) {
    struct stat st {};
    lstat(QFile::encodeName(path).constData(), &st);
    return st.st_uid;
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

qint64 deadPid() {
    QProcess finished;
    finished.start(QStringLiteral("true"), {});
    finished.waitForFinished();
    return finished.processId() ? finished.processId() : 999999;
}

struct Folders {
    QTemporaryDir runtime;
    QTemporaryDir temp;
    QString userRoot() const { return temp.path() + QStringLiteral("/slatewise-%1").arg(getuid()); }
    Folders() {
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

} // namespace

TEST(PrivateRoot, MadeForTheUserAloneInTheRuntimeFolderElseTheTemporaryFolder) {
    Folders f;
    const QString inRuntime = PrivateRoot::choose(f.runtime.path(), f.temp.path());
    EXPECT_EQ(inRuntime, f.runtime.path() + "/slatewise/");
    EXPECT_EQ(modeOf(inRuntime), mode_t(0700));
    EXPECT_EQ(ownerOf(inRuntime), getuid());

    // A runtime folder open to others is not the user's own: the temporary folder then.
    QFile::setPermissions(f.runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::WriteOther | QFile::ExeOther);
    const QString inTemp = PrivateRoot::choose(f.runtime.path(), f.temp.path());
    EXPECT_EQ(inTemp, f.userRoot() + "/");
    EXPECT_EQ(modeOf(inTemp), mode_t(0700));
    EXPECT_EQ(PrivateRoot::choose(QString(), f.temp.path()), inTemp) << "the same root next time";

    // A folder of the user's own left open to others is closed before it is used.
    ::chmod(QFile::encodeName(f.userRoot()).constData(), 0777);
    EXPECT_EQ(PrivateRoot::choose(QString(), f.temp.path()), inTemp);
    EXPECT_EQ(modeOf(inTemp), mode_t(0700));
}

TEST(PrivateRoot, APlantedLinkOrAForeignFolderIsNeverUsed) {
    Folders f;
    QTemporaryDir elsewhere;
    writeFile(elsewhere.filePath("keep.txt"), "mine");
    // Someone planted the usual name as a link to another folder.
    ASSERT_TRUE(QFile::link(elsewhere.path(), f.userRoot()));
    const QString root = PrivateRoot::choose(QString(), f.temp.path());
    ASSERT_FALSE(root.isEmpty());
    EXPECT_NE(QDir(root).canonicalPath(), QDir(elsewhere.path()).canonicalPath());
    EXPECT_TRUE(PrivateRoot::isPrivateFolder(root));
    EXPECT_TRUE(QFileInfo(f.userRoot()).isSymLink()) << "the link itself is left alone";
    EXPECT_EQ(modeOf(elsewhere.path()), mode_t(0700)) << "the link's target was not touched";
    QFile::remove(f.userRoot());

    // A folder of that name owned by another user (possible to set up only as root).
    QDir().mkdir(f.userRoot());
    if (chown(QFile::encodeName(f.userRoot()).constData(), 65534, 65534) != 0)
        GTEST_SKIP() << "cannot give a folder to another user here";
    const QString other = PrivateRoot::choose(QString(), f.temp.path());
    ASSERT_FALSE(other.isEmpty());
    EXPECT_NE(other, f.userRoot() + "/");
    EXPECT_EQ(ownerOf(other), getuid());
    EXPECT_EQ(modeOf(other), mode_t(0700));
}

TEST(PrivateRoot, SweepRemovesDeadRunsOnlyAndFollowsNoLink) {
    QTemporaryDir base;
    const QString root = base.path() + "/root/";
    ASSERT_TRUE(PrivateRoot::makePrivateFolder(root));
    QProcess running;
    running.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(running.waitForStarted());
    const qint64 dead = deadPid();

    QTemporaryDir outside;
    writeFile(outside.filePath("precious.txt"), "keep");
    const QString deadRun = root + QStringLiteral("proc-%1/").arg(dead);
    QDir().mkpath(deadRun + "{11111111-2222-3333-4444-555555555555}");
    writeFile(deadRun + "{11111111-2222-3333-4444-555555555555}/image.png", "x");
    // A link inside a dead run's folder, and a dead run's name that is itself a link.
    ASSERT_TRUE(QFile::link(outside.path(), deadRun + "link-out"));
    ASSERT_TRUE(QFile::link(outside.path(), root + QStringLiteral("proc-%1").arg(dead + 1)));
    const QString liveRun = root + QStringLiteral("proc-%1/").arg(running.processId());
    QDir().mkpath(liveRun);
    const QString other = root + "instance.lock";
    writeFile(other, "");

    EXPECT_EQ(PrivateRoot::sweepStale(root), 2);
    EXPECT_FALSE(QFileInfo::exists(deadRun));
    EXPECT_FALSE(QFileInfo(root + QStringLiteral("proc-%1").arg(dead + 1)).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("precious.txt")));
    EXPECT_TRUE(QDir(liveRun).exists());
    EXPECT_TRUE(QFileInfo::exists(other));
    running.kill();
    running.waitForFinished();

    // A root that is not private is not swept at all.
    ::chmod(QFile::encodeName(root).constData(), 0755);
    QDir().mkpath(deadRun);
    EXPECT_EQ(PrivateRoot::sweepStale(root), 0);
    EXPECT_TRUE(QDir(deadRun).exists());
}

TEST(PrivateRoot, ProcessFolderLiesInTheRoot) {
    const QString folder = PrivateRoot::processFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(folder.startsWith(PrivateRoot::path()));
    EXPECT_TRUE(folder.endsWith(QStringLiteral("proc-%1/").arg(getpid())));
    EXPECT_TRUE(PrivateRoot::isPrivateFolder(folder));
}
