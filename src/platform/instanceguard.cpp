#include "instanceguard.hpp"

#include "kopyakaniti.hpp"
#include "programfolder.hpp"
#include "shellfolders.hpp"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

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

struct Sahip {
    int pid = 0;
    uint uid = 0;
};

// The process holding a flock on the file of `fd`, from the kernel's lock list.
std::optional<Sahip> kilitSahibi(int fd)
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
            return Sahip { pid, ps.st_uid };
    }
    return std::nullopt;
}

QByteArray islemAdi(const QByteArray& pid)
{
    QFile f(QString::fromLatin1("/proc/" + pid + "/comm"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

// When the process started (clock ticks after boot), so that a number used again by a later
// process is never taken for the earlier one; 0 when it cannot be read.
quint64 baslamaZamani(int pid)
{
    QFile f(QString::fromLatin1("/proc/" + QByteArray::number(pid) + "/stat"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray satir = f.readAll();
    // "pid (name) state ppid ...": the name may hold blanks and brackets; the fields after
    // its last ')' count from the state (field 3); the start time is field 22.
    const QList<QByteArray> p = satir.mid(satir.lastIndexOf(')') + 1).simplified().split(' ');
    return p.size() > 19 ? p[19].toULongLong() : 0;
}

QString islemTanimi(const Sahip& s)
{
    QString ad = QString::fromLocal8Bit(islemAdi(QByteArray::number(s.pid)));
    if (ad.isEmpty())
        ad = u"adı okunamayan bir işlem"_s;
    return u"\""_s + ad + u"\" (kullanıcı: "_s + kullaniciAdi(s.uid) + u", işlem no: "_s + QString::number(s.pid)
        + u")"_s;
}

} // namespace

InstanceGuard::InstanceGuard(const QString& name, const QString& veriKlasoru, QObject* parent)
    : QObject(parent)
    , name_(name)
    , veriKlasoru_(veriKlasoru.isEmpty() ? programKlasoru() + u"/data"_s : veriKlasoru)
    , yeniden_(new QTimer(this))
{
    yeniden_->setInterval(500);
    connect(yeniden_, &QTimer::timeout, this, &InstanceGuard::yeniden);
}

InstanceGuard::~InstanceGuard()
{
    birak();
}

void InstanceGuard::setDenemeAraligi(int ms)
{
    yeniden_->setInterval(ms);
}

void InstanceGuard::birak()
{
    // The socket file goes with the copy that made it; the locks go with their descriptors
    // (the lock file in the runtime folder stays: deleting a file others may hold open
    // would let two copies lock two different files).
    yeniden_->stop();
    if (server_) {
        server_->close();
        delete server_;
        server_ = nullptr;
    }
    for (Kilit& k : klasorKilitleri_) {
        kapat(k.fd);
        k.tutuluyor = false;
    }
    kapat(kilit_);
}

QString InstanceGuard::klasorKilidiYolu() const
{
    for (const Kilit& k : klasorKilitleri_) {
        if (k.tutuluyor)
            return k.yol;
    }
    if (!klasorKilitleri_.isEmpty())
        return klasorKilitleri_.first().yol;
    return QFileInfo(veriKlasoru_).isSymLink() ? QFileInfo(veriKlasoru_).absolutePath() : veriKlasoru_;
}

QString InstanceGuard::kilitYolu() const
{
    const QString k = ShellFolders::runtime();
    return k.isEmpty() ? QString() : k + u'/' + name_ + u".lock"_s;
}

QString InstanceGuard::soketYolu() const
{
    const QString k = ShellFolders::runtime();
    return k.isEmpty() ? QString() : k + u'/' + name_ + u".socket"_s;
}

bool InstanceGuard::kullaniciKilidiAl()
{
    // A file of the user's own runtime folder, never a link, and the user's own file: a lock
    // file another account could place or hold is never taken for a copy of this user.
    const QString yol = kilitYolu();
    if (const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
        !xdg.isEmpty() && !ShellFolders::kendiKlasorum(xdg) && !yol.isEmpty())
        kullaniciSorunu_ = u"Oturumun çalışma klasörü (XDG_RUNTIME_DIR) bu kullanıcının kendi klasörü değil: "_s + xdg
            + u"\r\nBaşka bir kullanıcıya ait, başkalarına açık ya da bir bağlantı olabilir. Program bu kopyanın "_s
            + u"kilidini orada değil, kullanıcının kendi klasöründe tutar: "_s + QFileInfo(yol).absolutePath();
    if (yol.isEmpty()) {
        kullaniciSorunu_ = u"Bu kullanıcının kendine ait bir çalışma klasörü bulunamadı (XDG_RUNTIME_DIR: \""_s
            + qEnvironmentVariable("XDG_RUNTIME_DIR")
            + u"\"). Klasör başka bir kullanıcıya ait, başkalarına açık ya da bir bağlantı olabilir."_s;
        return true;
    }
    kilit_ = ::open(QFile::encodeName(yol).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    struct stat st { };
    if (kilit_ < 0 || ::fstat(kilit_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
        kapat(kilit_);
        kullaniciSorunu_ = u"Kilit dosyası bu kullanıcıya ait değil ya da gerçek bir dosya değil: "_s + yol
            + u"\r\nDosya kullanılmadı ve değiştirilmedi."_s;
        return true;
    }
    if (::flock(kilit_, LOCK_EX | LOCK_NB) != 0) {
        kapat(kilit_);
        return false;
    }
    return true;
}

// Whether process `pid` is a copy of this program, on proof (see KopyaKaniti); what was
// found stays for the life of that process, but a holder that did not answer is asked again.
bool InstanceGuard::programMi(int pid)
{
    const quint64 baslama = baslamaZamani(pid);
    if (auto it = kanitlar_.constFind(pid);
        it != kanitlar_.constEnd() && it->baslama == baslama && (it->kesin || !it->ne.hasExpired(30000)))
        return it->program;
    // The first decision may wait a moment for another account's copy to answer (it answers
    // from a thread of its own at once); later tries run beside the bells and barely wait.
    const KopyaKaniti::Sonuc s = KopyaKaniti::sor(pid, karar_ ? 50 : 1000);
    Kanit k;
    k.baslama = baslama;
    k.program = s == KopyaKaniti::Sonuc::Program;
    k.kesin = s != KopyaKaniti::Sonuc::Yanitsiz;
    k.ne.start();
    kanitlar_.insert(pid, k);
    return k.program;
}

InstanceGuard::Durum InstanceGuard::klasorKilitleriniDene()
{
    QStringList yabancilar;
    auto sonuc = [this, &yabancilar](Durum d) {
        yabanciKilit_ = yabancilar.join(u", "_s);
        return d;
    };
    // Whether a copy of this program holds the lock: then this copy waits.
    auto buProgramTutuyor = [this](const Kilit& k, Durum& d) {
        const std::optional<Sahip> sahip = kilitSahibi(k.fd);
        if (!sahip || !programMi(sahip->pid))
            return false;
        baskaKullanici_ = kullaniciAdi(sahip->uid);
        ayniKullanicininKopyasi_ = sahip->uid == ::getuid();
        d = ayniKullanicininKopyasi_ ? Durum::AyniKullanici : Durum::BaskaKullanici;
        return true;
    };
    for (qsizetype i = 0; i < klasorKilitleri_.size(); ++i) {
        Kilit& k = klasorKilitleri_[i];
        if (k.tutuluyor)
            return sonuc(Durum::Ilk);
        if (k.fd < 0)
            k.fd = klasorAc(k.yol);
        if (k.fd < 0)
            continue;
        Durum d = Durum::Ilk;
        if (::flock(k.fd, LOCK_EX | LOCK_NB) == 0) {
            k.tutuluyor = true;
            // A lock the other process has just let go of: a copy that rings past it
            // holds one of the later locks, and goes on ringing.
            for (qsizetype j = i + 1; j < klasorKilitleri_.size(); ++j) {
                Kilit& sonraki = klasorKilitleri_[j];
                if (sonraki.tutuluyor)
                    continue;
                if (sonraki.fd < 0)
                    sonraki.fd = klasorAc(sonraki.yol);
                if (sonraki.fd < 0)
                    continue;
                if (::flock(sonraki.fd, LOCK_EX | LOCK_NB) == 0) {
                    sonraki.tutuluyor = true;
                    continue;
                }
                if (buProgramTutuyor(sonraki, d)) {
                    ::flock(k.fd, LOCK_UN);
                    k.tutuluyor = false;
                    return sonuc(d);
                }
            }
            return sonuc(Durum::Ilk);
        }
        if (buProgramTutuyor(k, d))
            return sonuc(d);
        const std::optional<Sahip> sahip = kilitSahibi(k.fd);
        yabancilar << (sahip ? islemTanimi(*sahip) : u"bilinmeyen bir işlem"_s);
    }
    // Every lock is held by something that is not this program: the bells must still ring.
    return sonuc(Durum::Ilk);
}

InstanceGuard::Durum InstanceGuard::durum()
{
    if (karar_)
        return durum_;
    baskaKullanici_.clear();
    kullaniciSorunu_.clear();

    if (!kullaniciKilidiAl()) {
        karar_ = true;
        durum_ = Durum::AyniKullanici;
        return durum_;
    }

    // Other accounts' copies ask this one whether it is the program before they wait for it.
    KopyaKaniti::sun();

    // The program folder's locks: the data folder, read-only, so an account that cannot
    // write data/ takes it as well (where data/ is a link or cannot be opened, the program
    // folder alone); then the program folder, which decides when the first is held by
    // another process.
    if (!QFileInfo::exists(veriKlasoru_) && !QFileInfo(veriKlasoru_).isSymLink())
        QDir().mkpath(veriKlasoru_);
    const QString programKlasoru = QFileInfo(veriKlasoru_).absolutePath();
    klasorKilitleri_.clear();
    if (!QFileInfo(veriKlasoru_).isSymLink()) {
        const int fd = klasorAc(veriKlasoru_);
        if (fd >= 0)
            klasorKilitleri_.append({ veriKlasoru_, fd, false });
    }
    klasorKilitleri_.append({ programKlasoru, -1, false });

    durum_ = klasorKilitleriniDene();
    if (durum_ == Durum::AyniKullanici) {
        // this user, from another session
        birak();
        karar_ = true;
        return durum_;
    }
    karar_ = true;
    dinle();
    // A copy that does not hold the first lock tries again: a waiting copy takes over, and a
    // copy that rings past another process's lock takes it as soon as it is free.
    if (klasorKilitleri_.isEmpty() || !klasorKilitleri_.first().tutuluyor)
        yeniden_->start();
    return durum_;
}

void InstanceGuard::yeniden()
{
    const QString onceki = baskaKullanici_;
    const bool oncekiAyni = ayniKullanicininKopyasi_;
    const Durum d = klasorKilitleriniDene();
    if (durum_ == Durum::BaskaKullanici) {
        if (d == Durum::Ilk) {
            durum_ = Durum::Ilk;
            emit devralindi();
        } else if (baskaKullanici_ != onceki || ayniKullanicininKopyasi_ != oncekiAyni) {
            emit sahipDegisti();
        }
    } else if (d != Durum::Ilk) {
        // This copy rang past locks held by other processes, and a copy of the program holds
        // one now: that copy rings, this one waits for it.
        durum_ = Durum::BaskaKullanici;
        emit geriCekildi();
    }
    if (!klasorKilitleri_.isEmpty() && klasorKilitleri_.first().tutuluyor)
        yeniden_->stop();
}

void InstanceGuard::dinle()
{
    const QString soket = soketYolu();
    if (soket.isEmpty())
        return;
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
    if (soketYolu().isEmpty())
        return false;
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
