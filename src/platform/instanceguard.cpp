#include "instanceguard.hpp"

#include "programfolder.hpp"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

void kapat(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// A folder opened read-only, never through a link; -1 when it cannot be.
int klasorAc(const QString& yol)
{
    return ::open(QFile::encodeName(yol).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The owner of the process holding a flock on the file of `fd`, from the kernel's lock list.
std::optional<uint> kilitSahibi(int fd)
{
    struct stat st { };
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    QFile liste(u"/proc/locks"_s);
    if (!liste.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    const QByteArray aranan = QString::asprintf(
        "%02x:%02x:%lu", ::major(st.st_dev), ::minor(st.st_dev), static_cast<unsigned long>(st.st_ino))
                                  .toLatin1();
    for (const QByteArray& satir : liste.readAll().split('\n')) {
        // "1: FLOCK  ADVISORY  WRITE 4242 08:01:1234 0 EOF"; lines with "->" wait for a lock
        const QList<QByteArray> p = satir.simplified().split(' ');
        if (p.size() < 6 || p[1] != "FLOCK" || p[5] != aranan)
            continue;
        bool ok = false;
        const int pid = p[4].toInt(&ok);
        if (!ok || pid <= 0)
            continue;
        struct stat ps { };
        if (::stat(QByteArray("/proc/" + QByteArray::number(pid)).constData(), &ps) == 0)
            return ps.st_uid;
    }
    return std::nullopt;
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
    // The socket file goes with the copy that made it; the locks go with their descriptors
    // (the lock file in the runtime folder stays: deleting a file others may hold open
    // would let two copies lock two different files).
    if (server_) {
        server_->close();
        delete server_;
        server_ = nullptr;
    }
    kapat(klasorKilidi_);
    kapat(kilit_);
}

QString InstanceGuard::klasorKilidiYolu() const
{
    if (!kilitliKlasor_.isEmpty())
        return kilitliKlasor_;
    return QFileInfo(veriKlasoru_).isSymLink() ? QFileInfo(veriKlasoru_).absolutePath() : veriKlasoru_;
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
    if (klasorKilidi_ >= 0 || kilit_ >= 0)
        return Durum::Ilk;
    baskaKullanici_.clear();

    // This user's lock: a file of the user's private runtime folder, never a link.
    kilit_ = ::open(QFile::encodeName(kilitYolu()).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (kilit_ >= 0 && ::flock(kilit_, LOCK_EX | LOCK_NB) != 0) {
        kapat(kilit_);
        return Durum::AyniKullanici;
    }

    // The program folder's lock: the data folder, read-only, so an account that cannot
    // write data/ takes it as well; where data/ is a link or missing, the program folder.
    if (!QFileInfo::exists(veriKlasoru_) && !QFileInfo(veriKlasoru_).isSymLink())
        QDir().mkpath(veriKlasoru_);
    kilitliKlasor_ = veriKlasoru_;
    klasorKilidi_ = klasorAc(veriKlasoru_);
    if (klasorKilidi_ < 0) {
        kilitliKlasor_ = QFileInfo(veriKlasoru_).absolutePath();
        klasorKilidi_ = klasorAc(kilitliKlasor_);
    }
    if (klasorKilidi_ < 0) {
        // A folder this account cannot even read: it cannot read the bells either; the
        // start-up names the folder.
        kilitliKlasor_.clear();
        dinle();
        return Durum::Ilk;
    }
    if (::flock(klasorKilidi_, LOCK_EX | LOCK_NB) != 0) {
        const std::optional<uint> sahip = kilitSahibi(klasorKilidi_);
        kapat(klasorKilidi_);
        kapat(kilit_);
        if (sahip && *sahip == ::getuid())
            return Durum::AyniKullanici; // this user, from another session
        baskaKullanici_ = sahip ? kullaniciAdi(*sahip) : u"bilinmeyen kullanıcı"_s;
        return Durum::BaskaKullanici;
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
