#include "appinstances.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const quint32 kMagic = 0x53574931; // "SWI1"
const char kAck = 'K';

} // namespace

TAppInstances::TAppInstances(const QString &folder, QObject *parent) : QObject(parent) {
    const QString base = QDir(folder).filePath(QStringLiteral("slatewise-%1").arg(getuid()));
    socketPath = base + QStringLiteral(".socket");
    lockPath = base + QStringLiteral(".lock");
}

TAppInstances::~TAppInstances() {
    if (server)
        server->close();
    if (lockFd >= 0)
        ::close(lockFd); // releases the lock
}

QString TAppInstances::defaultFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime;
    return QDir::tempPath();
}

bool TAppInstances::claim() {
    if (lockFd >= 0)
        return true;
    // flock goes away with the process, so a crash leaves no stale lock behind; close-on-exec
    // keeps programs we start from holding it after we end.
    lockFd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0)
        return true;
    if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0)
        return true;
    const bool heldByOther = errno == EWOULDBLOCK;
    ::close(lockFd);
    lockFd = -1;
    return !heldByOther;
}

bool TAppInstances::forward(const QStringList &arguments, const QString &workingFolder, int timeoutMs) {
    QByteArray message;
    {
        QDataStream out(&message, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << kMagic << workingFolder << arguments;
    }
    // The first instance may still be starting: it holds the lock before it listens.
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (!socket.waitForConnected(int(qMin<qint64>(500, deadline.remainingTime())))) {
            QThread::msleep(50);
            continue;
        }
        QByteArray framed;
        {
            QDataStream out(&framed, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_6_0);
            out << message;
        }
        socket.write(framed);
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
        while (socket.bytesAvailable() < 1) {
            if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
                return false;
        }
        char ack = 0;
        return socket.getChar(&ack) && ack == kAck;
    }
    return false;
}

bool TAppInstances::listen() {
    if (server)
        return server->isListening();
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket file left here belongs to a process that has died.
    QLocalServer::removeServer(socketPath);
    connect(server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readHandOver(socket); });
            if (socket->bytesAvailable() > 0)
                readHandOver(socket);
        }
    });
    return server->listen(socketPath);
}

void TAppInstances::readHandOver(QLocalSocket *socket) {
    // Only a well-formed message of a sane size is taken; anything else is dropped.
    QDataStream in(socket);
    in.setVersion(QDataStream::Qt_6_0);
    in.startTransaction();
    QByteArray message;
    in >> message;
    if (!in.commitTransaction()) {
        if (socket->bytesAvailable() > 1024 * 1024)
            socket->abort();
        return;
    }
    QDataStream body(message);
    body.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    QString workingFolder;
    QStringList arguments;
    body >> magic >> workingFolder >> arguments;
    if (body.status() != QDataStream::Ok || magic != kMagic) {
        socket->abort();
        return;
    }
    socket->putChar(kAck);
    socket->flush();
    socket->disconnectFromServer();
    emit CmdLineReceived(arguments, workingFolder);
}
