#include "appinstances.h"

#include "privateroot.h"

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
#include <sys/socket.h>
#include <unistd.h>

namespace {

const quint32 kMagic = 0x53574931; // "SWI1"
const char kAck = 'K';

} // namespace

TAppInstances::TAppInstances(const QString &folder, QObject *parent) : QObject(parent) {
    // Inside a folder that only this user can enter, nobody else can take the names first.
    if (!folder.isEmpty()) {
        socketPath = QDir(folder).filePath(QStringLiteral("instance.socket"));
        lockPath = QDir(folder).filePath(QStringLiteral("instance.lock"));
    }
}

TAppInstances::~TAppInstances() {
    if (server)
        server->close();
    if (lockFd >= 0)
        ::close(lockFd); // releases the lock
}

QString TAppInstances::defaultFolder() {
    return PrivateRoot::path();
}

bool TAppInstances::claim() {
    if (lockFd >= 0 || lockPath.isEmpty())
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
        // Only a server run by this same user gets the command line.
        struct ucred peer {};
        socklen_t peerSize = sizeof peer;
        if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) != 0 ||
            peer.uid != ::getuid())
            return false;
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

QString TAppInstances::errorString() const {
    if (socketPath.isEmpty())
        return QStringLiteral("no private folder for the socket");
    return server ? server->errorString() : QString();
}

bool TAppInstances::listen() {
    if (server)
        return server->isListening();
    if (socketPath.isEmpty())
        return false;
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
    // The frame is a 4-byte big-endian length and that many bytes. The length is believed
    // only up to a sane bound, and no byte is allocated before it has arrived.
    if (socket->bytesAvailable() < 4)
        return;
    const QByteArray head = socket->peek(4);
    const quint32 length = (quint32(quint8(head[0])) << 24) | (quint32(quint8(head[1])) << 16) |
                           (quint32(quint8(head[2])) << 8) | quint32(quint8(head[3]));
    if (length > MaxHandOverBytes) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < qint64(4 + length))
        return;
    socket->read(4);
    const QByteArray message = socket->read(length);
    QStringList arguments;
    QString workingFolder;
    if (!ParseHandOver(message, &arguments, &workingFolder)) {
        socket->abort();
        return;
    }
    socket->putChar(kAck);
    socket->flush();
    socket->disconnectFromServer();
    emit CmdLineReceived(arguments, workingFolder);
}

bool TAppInstances::ParseHandOver(const QByteArray &message, QStringList *arguments, QString *workingFolder) {
    QDataStream body(message);
    body.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    QString folder;
    quint32 count = 0;
    body >> magic >> folder >> count;
    if (body.status() != QDataStream::Ok || magic != kMagic)
        return false;
    // Each entry takes at least its own 4-byte length: a count beyond what the message can
    // hold is a lie, and must not size anything.
    const qint64 left = message.size() - body.device()->pos();
    if (qint64(count) > left / 4)
        return false;
    QStringList list;
    for (quint32 i = 0; i < count; ++i) {
        QString entry;
        body >> entry;
        if (body.status() != QDataStream::Ok)
            return false;
        list.append(entry);
    }
    *arguments = list;
    *workingFolder = folder;
    return true;
}
