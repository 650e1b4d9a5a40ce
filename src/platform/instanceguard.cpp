#include "instanceguard.hpp"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {

constexpr QByteArrayView kGoster = "goster\n";

// The user's runtime folder: per user, so the lock and the socket are too.
QString calismaKlasoru()
{
    QString k = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (k.isEmpty() || !QFileInfo(k).isDir())
        k = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (k.isEmpty())
        k = QDir::tempPath();
    QDir().mkpath(k);
    return k;
}

} // namespace

InstanceGuard::InstanceGuard(const QString& name, QObject* parent)
    : QObject(parent)
    , name_(name)
{ }

InstanceGuard::~InstanceGuard()
{
    if (server_)
        server_->close();
    if (lock_)
        lock_->unlock();
}

QString InstanceGuard::kilitYolu() const
{
    return calismaKlasoru() + u'/' + name_ + u".lock"_s;
}

QString InstanceGuard::soketYolu() const
{
    return calismaKlasoru() + u'/' + name_ + u".socket"_s;
}

bool InstanceGuard::ilkKopya()
{
    if (lock_ && lock_->isLocked())
        return true;
    lock_ = std::make_unique<QLockFile>(kilitYolu());
    // A lock is stale only when the copy that took it has died (after a crash); a running
    // copy keeps it for days, so no age limit.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0))
        return false;

    const QString soket = soketYolu();
    QLocalServer::removeServer(soket); // a socket left behind by a crashed copy
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            auto oku = [this, s] {
                if (s->property("okundu").toBool())
                    return;
                if (s->bytesAvailable() >= kGoster.size() || s->state() != QLocalSocket::ConnectedState) {
                    const QByteArray istek = s->readAll();
                    s->setProperty("okundu", true);
                    if (istek.startsWith(kGoster))
                        emit gosterIstendi();
                }
            };
            connect(s, &QLocalSocket::readyRead, this, oku);
            connect(s, &QLocalSocket::disconnected, this, [s, oku] {
                oku();
                s->deleteLater();
            });
            oku();
        }
    });
    server_->listen(soket); // without the socket the copy still runs; only the hand-over is lost
    return true;
}

bool InstanceGuard::digerineGoster()
{
    QLocalSocket s;
    s.connectToServer(soketYolu());
    if (!s.waitForConnected(2000))
        return false;
    s.write(kGoster.data(), kGoster.size());
    const bool yazildi = s.waitForBytesWritten(2000);
    s.disconnectFromServer();
    if (s.state() != QLocalSocket::UnconnectedState)
        s.waitForDisconnected(1000);
    return yazildi;
}

} // namespace dorvale
