#include "instanceguard.hpp"

#include "programfolder.hpp"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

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

QString kullaniciAdi(uint uid)
{
    if (const passwd* p = ::getpwuid(uid))
        return QString::fromLocal8Bit(p->pw_name);
    return QString::number(uid);
}

} // namespace

InstanceGuard::InstanceGuard(const QString& name, const QString& veriKlasoru, QObject* parent)
    : QObject(parent)
    , name_(name)
    , veriKlasoru_(veriKlasoru.isEmpty() ? programKlasoru() + u"/data"_s : veriKlasoru)
{ }

InstanceGuard::~InstanceGuard()
{
    birak();
}

void InstanceGuard::birak()
{
    // The socket file and both lock files go with the copy that made them.
    if (server_) {
        server_->close();
        delete server_;
        server_ = nullptr;
    }
    if (klasorKilidi_ && klasorKilidi_->isLocked())
        klasorKilidi_->unlock();
    if (lock_ && lock_->isLocked())
        lock_->unlock();
}

QString InstanceGuard::klasorKilidiYolu() const
{
    return veriKlasoru_ + u'/' + name_ + u".lock"_s;
}

QString InstanceGuard::kilitYolu() const
{
    return calismaKlasoru() + u'/' + name_ + u".lock"_s;
}

QString InstanceGuard::soketYolu() const
{
    return calismaKlasoru() + u'/' + name_ + u".socket"_s;
}

InstanceGuard::Durum InstanceGuard::durum()
{
    if (lock_ && lock_->isLocked())
        return Durum::Ilk;
    baskaKullanici_.clear();
    lock_ = std::make_unique<QLockFile>(kilitYolu());
    // A lock is stale only when the copy that took it has died (after a crash); a running
    // copy keeps it for days, so no age limit.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0))
        return Durum::AyniKullanici;

    // The program folder's lock: another user's copy rings the same bells from the same data.
    QDir().mkpath(veriKlasoru_);
    klasorKilidi_ = std::make_unique<QLockFile>(klasorKilidiYolu());
    klasorKilidi_->setStaleLockTime(0);
    if (klasorKilidi_->tryLock(0)) {
        // Any user may clear the lock that a crashed copy of another user left behind.
        QFile::setPermissions(klasorKilidiYolu(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther
                | QFile::WriteOther);
    } else if (klasorKilidi_->error() == QLockFile::LockFailedError) {
        const uint sahip = QFileInfo(klasorKilidiYolu()).ownerId();
        klasorKilidi_.reset();
        lock_->unlock();
        lock_.reset();
        if (sahip == ::getuid())
            return Durum::AyniKullanici; // this user, from another session
        baskaKullanici_ = kullaniciAdi(sahip);
        return Durum::BaskaKullanici;
    } else {
        // A data folder this user cannot write: nothing to coordinate with; the start-up
        // reports the folder.
        klasorKilidi_.reset();
    }

    dinle();
    return Durum::Ilk;
}

void InstanceGuard::dinle()
{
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
