#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// Keeps one running instance per user. The first process holds an exclusive lock and
// listens on a local socket that only the same user may connect to; a later process finds
// the lock taken, hands over its arguments and working folder, and ends.
class TAppInstances : public QObject {
    Q_OBJECT
  public:
    // `folder` holds the lock and the socket: the program's private temporary root, which
    // no other user can enter. Needs no QCoreApplication until listen().
    explicit TAppInstances(const QString &folder = defaultFolder(), QObject *parent = nullptr);
    ~TAppInstances() override;

    // True when this process is the first instance (or when the lock cannot be used at
    // all: running twice then beats refusing to run).
    bool claim();
    // Sends the arguments to the running instance and waits until it has taken them.
    bool forward(const QStringList &arguments, const QString &workingFolder, int timeoutMs = 5000);
    // Accepts hand-overs from later starts; call once the event loop can run.
    bool listen();

    QString serverName() const { return socketPath; }
    // Why listen() failed.
    QString errorString() const;
    // The largest hand-over taken; a command line is a few paths.
    static constexpr quint32 MaxHandOverBytes = 1024 * 1024;
    // Reads the body of a hand-over (magic, working folder, arguments). False for anything
    // malformed, including an argument count the message cannot hold.
    static bool ParseHandOver(const QByteArray &message, QStringList *arguments, QString *workingFolder);
    static QString defaultFolder();

  signals:
    void CmdLineReceived(const QStringList &arguments, const QString &workingFolder);

  private:
    void readHandOver(QLocalSocket *socket);

    QString socketPath;
    QString lockPath;
    int lockFd = -1;
    QLocalServer *server = nullptr;
};
