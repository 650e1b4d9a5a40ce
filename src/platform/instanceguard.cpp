#include "instanceguard.hpp"

#include "hesaphakki.hpp"
#include "programfolder.hpp"
#include "shellfolders.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <future>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {

constexpr QByteArrayView kGoster = "goster\n";
// How often the copy that rings renews its life sign (at most; never more often than it looks).
constexpr int kNabizAraligi = 2000;
// How long the first decision at start may wait for its look.
constexpr int kIlkKararSiniri = 1500;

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

qint64 monotonMs()
{
    timespec t {};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

qint64 duvarMs(const timespec& t)
{
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The process holding a flock on the file `st` describes, from the kernel's lock list; 0 when
// none is listed.
int kilitliPid(const struct stat& st)
{
    QFile liste(u"/proc/locks"_s);
    if (!liste.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return 0;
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
        if (ok && pid > 0)
            return pid;
    }
    return 0;
}

QString islemTanimi(int pid, const std::optional<Hesap>& h)
{
    QFile f(u"/proc/"_s + QString::number(pid) + u"/comm"_s);
    QString ad = f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll().trimmed()) : QString();
    if (ad.isEmpty())
        ad = u"adı okunamayan bir işlem"_s;
    return u"\""_s + ad + u"\" (kullanıcı: "_s + (h ? kullaniciAdi(h->gercekUid) : u"bilinmiyor"_s) + u", işlem no: "_s
        + QString::number(pid) + u")"_s;
}

// One copy: its process, the process's start time and the copy's own mark (several guards
// may live in one process).
struct Kimlik {
    int pid = 0;
    quint64 baslama = 0;
    QByteArray jeton;
};

std::optional<Kimlik> kimlikOku(const QByteArray& metin)
{
    const QList<QByteArray> p = metin.trimmed().split(' ');
    if (p.size() != 3)
        return std::nullopt;
    bool ok1 = false, ok2 = false;
    Kimlik k { p[0].toInt(&ok1), p[1].toULongLong(&ok2), p[2] };
    if (!ok1 || !ok2 || k.pid <= 0 || k.jeton.isEmpty())
        return std::nullopt;
    return k;
}

} // namespace

// Everything the guard looks at, on a thread of its own: the folder's lock, its holder, the
// life signs. Only that thread touches it once made.
class InstanceGuard::Gozcu {
public:
    Gozcu(QString yol, QByteArray nabizAdi, QByteArray jeton)
        : yol_(std::move(yol))
        , nabizAdi_(std::move(nabizAdi))
        , jeton_(std::move(jeton))
    { }
    ~Gozcu() { birak(); }

    std::atomic<int> canlilikMs { 10000 };
    std::atomic<int> nabizMs { kNabizAraligi };

    Bulgu tur(bool caliyor, bool ilk);
    void birak();

private:
    struct Isaret {
        bool var = false;
        bool benim = false;
        bool canli = false;
        Kimlik kim;
        uint uid = 0;
        qint64 degisim = 0; // since when (monotonic) it has shown no change
    };
    Isaret isaretOku(const struct stat& klasor, qint64 simdi);
    bool isaretKoy();
    QByteArray benimIcerik() const
    {
        return QByteArray::number(::getpid()) + ' ' + QByteArray::number(baslamaZamani(::getpid())) + ' ' + jeton_
            + '\n';
    }

    QString yol_;
    QByteArray nabizAdi_;
    QByteArray jeton_;
    int fd_ = -1;
    bool tutuluyor_ = false;
    qint64 sonNabiz_ = 0;
    bool iddiaEdildi_ = false; // the sign was made in the last look, not yet seen to stand
    // The last sign seen, and since when it has not changed.
    QByteArray izIcerik_;
    timespec izZaman_ {};
    qint64 izDegisim_ = 0;
    // A holder that may write the data and shows no life: since when it was seen so.
    int cansiz_ = 0;
    quint64 cansizBaslama_ = 0;
    qint64 cansizBeri_ = 0;
};

InstanceGuard::Gozcu::Isaret InstanceGuard::Gozcu::isaretOku(const struct stat& klasor, qint64 simdi)
{
    Isaret i;
    const int f = ::openat(fd_, nabizAdi_.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st { };
    QByteArray icerik;
    if (f >= 0) {
        if (::fstat(f, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < 256) {
            char tampon[256];
            const ssize_t n = ::read(f, tampon, sizeof tampon);
            if (n > 0)
                icerik = QByteArray(tampon, n);
        }
        ::close(f);
    }
    const std::optional<Kimlik> kim = kimlikOku(icerik);
    if (!kim) {
        izIcerik_.clear();
        return i;
    }
    i.var = true;
    i.kim = *kim;
    i.uid = st.st_uid;
    i.benim = kim->pid == ::getpid() && kim->jeton == jeton_;
    if (icerik != izIcerik_) {
        // A sign not seen before: as old as its time says (a clock set back makes it new).
        const timespec simdiDuvar = [] {
            timespec t {};
            ::clock_gettime(CLOCK_REALTIME, &t);
            return t;
        }();
        const qint64 yas = std::clamp<qint64>(duvarMs(simdiDuvar) - duvarMs(st.st_mtim), 0, canlilikMs.load());
        izIcerik_ = icerik;
        izDegisim_ = simdi - yas;
    } else if (st.st_mtim.tv_sec != izZaman_.tv_sec || st.st_mtim.tv_nsec != izZaman_.tv_nsec) {
        izDegisim_ = simdi;
    }
    izZaman_ = st.st_mtim;
    i.degisim = izDegisim_;
    if (i.benim)
        return i;
    // Made by the account the named copy runs as, which may write the folder; and that copy
    // still runs (its start time tells a process number used again).
    const std::optional<Hesap> h = islemHesabi(kim->pid);
    i.canli = h && h->gercekUid == st.st_uid && h->dosyaUid == st.st_uid && yazabilir(*h, klasor)
        && baslamaZamani(kim->pid) == kim->baslama && simdi - izDegisim_ < canlilikMs.load();
    return i;
}

bool InstanceGuard::Gozcu::isaretKoy()
{
    // Written beside and renamed over: a reader never sees half a sign.
    const QByteArray gecici = '.' + nabizAdi_ + '.' + QByteArray::number(::getpid()) + '.' + jeton_;
    ::unlinkat(fd_, gecici.constData(), 0);
    const int f = ::openat(fd_, gecici.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (f < 0)
        return false;
    const QByteArray icerik = benimIcerik();
    const bool yazildi
        = ::write(f, icerik.constData(), size_t(icerik.size())) == icerik.size() && ::fchmod(f, 0644) == 0;
    ::close(f);
    if (!yazildi || ::renameat(fd_, gecici.constData(), fd_, nabizAdi_.constData()) != 0) {
        ::unlinkat(fd_, gecici.constData(), 0);
        return false;
    }
    return true;
}

InstanceGuard::Bulgu InstanceGuard::Gozcu::tur(bool caliyor, bool ilk)
{
    Bulgu b;
    const qint64 simdi = monotonMs();
    if (fd_ < 0)
        fd_ = klasorAc(yol_);
    struct stat klasor { };
    if (fd_ < 0 || ::fstat(fd_, &klasor) != 0) {
        // No folder to meet at: the bells must still ring.
        b.cal = true;
        return b;
    }
    const std::optional<Hesap> ben = islemHesabi(::getpid());
    const bool yazarim = ben && yazabilir(*ben, klasor);
    if (!tutuluyor_ && ::flock(fd_, LOCK_EX | LOCK_NB) == 0)
        tutuluyor_ = true;
    b.kilitte = tutuluyor_;

    // A live sign of another copy: that copy rings.
    const Isaret isaret = isaretOku(klasor, simdi);
    if (isaret.canli) {
        iddiaEdildi_ = false;
        b.kim = kullaniciAdi(isaret.uid);
        b.ayni = isaret.uid == ::getuid();
        b.kesin = true;
        return b;
    }

    b.cal = true;
    if (!tutuluyor_) {
        // The holder, by what the kernel keeps of it: its number, read again after its
        // account, with the same start time, so that the account is the holder's.
        const int pid = kilitliPid(klasor);
        const quint64 baslama = baslamaZamani(pid);
        const std::optional<Hesap> h = islemHesabi(pid);
        const bool ayniIslem = pid > 0 && baslama != 0 && kilitliPid(klasor) == pid && baslamaZamani(pid) == baslama;
        if (!h || !ayniIslem) {
            b.yabanci = pid > 0 ? islemTanimi(pid, std::nullopt) + u", sona ermiş"_s : u"bilinmeyen bir işlem"_s;
        } else if (!yazarim && h->gercekUid == ::getuid()) {
            // Something of this same account, which may only read the folder: its own copy in
            // another session.
            b.cal = false;
            b.kim = kullaniciAdi(h->gercekUid);
            b.ayni = true;
            b.kesin = true;
            return b;
        } else if (!yazabilir(*h, klasor)) {
            b.yabanci = islemTanimi(pid, h) + u", veri klasörüne yazma izni olmayan bir hesap"_s;
        } else {
            // May write the data, but gives no sign of life: a copy that is just starting gets
            // the time allowed, a stopped or hung one (or anything else it runs) no more.
            if (cansiz_ != pid || cansizBaslama_ != baslama) {
                cansiz_ = pid;
                cansizBaslama_ = baslama;
                cansizBeri_
                    = isaret.var && isaret.kim.pid == pid && isaret.kim.baslama == baslama ? isaret.degisim : simdi;
            }
            if (simdi - cansizBeri_ < canlilikMs.load()) {
                b.cal = false;
                b.kim = kullaniciAdi(h->gercekUid);
                b.ayni = h->gercekUid == ::getuid();
                return b;
            }
            b.yanitsizGecildi = true;
            b.gecilen = kullaniciAdi(h->gercekUid);
            b.yabanci = islemTanimi(pid, h) + u", "_s + QString::number(std::max(1, canlilikMs.load() / 1000))
                + u" saniyedir yaşam belirtisi göstermiyor"_s;
        }
    }
    if (!yazarim)
        return b;
    // This copy rings and may write the data: its sign.
    if (isaret.benim) {
        iddiaEdildi_ = false;
        if (simdi - sonNabiz_ >= nabizMs.load()
            && ::utimensat(fd_, nabizAdi_.constData(), nullptr, AT_SYMLINK_NOFOLLOW) == 0)
            sonNabiz_ = simdi;
        return b;
    }
    const bool koydu = isaretKoy();
    if (koydu)
        sonNabiz_ = simdi;
    // A copy that starts to ring past the holder makes its sign first and rings when it still
    // stands at the next look: two such copies settle on the one whose sign stood.
    if (koydu && !ilk && !caliyor && !tutuluyor_ && !iddiaEdildi_) {
        iddiaEdildi_ = true;
        b.degismedi = true;
    } else {
        iddiaEdildi_ = false;
    }
    return b;
}

void InstanceGuard::Gozcu::birak()
{
    if (fd_ < 0)
        return;
    // The sign goes when it is this copy's.
    const int f = ::openat(fd_, nabizAdi_.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (f >= 0) {
        char tampon[256];
        const ssize_t n = ::read(f, tampon, sizeof tampon);
        ::close(f);
        if (n > 0 && QByteArray(tampon, n) == benimIcerik())
            ::unlinkat(fd_, nabizAdi_.constData(), 0);
    }
    kapat(fd_);
    tutuluyor_ = false;
}

// ---------------------------------------------------------------- the window thread's side

struct InstanceGuard::Posta {
    std::mutex m;
    InstanceGuard* guard = nullptr;
};

InstanceGuard::InstanceGuard(const QString& name, const QString& veriKlasoru, QObject* parent)
    : QObject(parent)
    , name_(name)
    , veriKlasoru_(veriKlasoru.isEmpty() ? programKlasoru() + u"/data"_s : veriKlasoru)
    , yeniden_(new QTimer(this))
    , mesgul_(std::make_shared<std::atomic<bool>>(false))
{
    yeniden_->setInterval(500);
    connect(yeniden_, &QTimer::timeout, this, &InstanceGuard::turBaslat);
}

InstanceGuard::~InstanceGuard()
{
    birak();
}

void InstanceGuard::setDenemeAraligi(int ms)
{
    yeniden_->setInterval(ms);
}

void InstanceGuard::setCanlilikSuresi(int ms)
{
    canlilikMs_ = ms;
    if (gozcu_) {
        gozcu_->canlilikMs = ms;
        gozcu_->nabizMs = std::min(kNabizAraligi, ms / 4);
    }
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
    if (posta_) {
        std::lock_guard kilit(posta_->m);
        posta_->guard = nullptr;
    }
    if (ip_) {
        QMetaObject::invokeMethod(baglam_, [g = gozcu_] {
            g->birak();
            QThread::currentThread()->quit();
        });
        // A look stuck on a stalled disk keeps its thread: it goes with the process.
        if (ip_->wait(1000)) {
            delete baglam_;
            delete ip_;
        }
        baglam_ = nullptr;
        ip_ = nullptr;
    }
    kapat(kilit_);
}

QString InstanceGuard::klasorKilidiYolu() const
{
    if (!kilitKlasoru_.isEmpty())
        return kilitKlasoru_;
    return QFileInfo(veriKlasoru_).isSymLink() ? QFileInfo(veriKlasoru_).absolutePath() : veriKlasoru_;
}

QString InstanceGuard::nabizYolu() const
{
    return klasorKilidiYolu() + u'/' + name_ + u".canli"_s;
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

    // The folder the copies meet at: the data folder, read-only; the program folder where
    // data/ is a link (never followed) or cannot be opened.
    if (!QFileInfo::exists(veriKlasoru_) && !QFileInfo(veriKlasoru_).isSymLink())
        QDir().mkpath(veriKlasoru_);
    kilitKlasoru_ = veriKlasoru_;
    if (QFileInfo(veriKlasoru_).isSymLink()) {
        kilitKlasoru_ = QFileInfo(veriKlasoru_).absolutePath();
    } else {
        int fd = klasorAc(veriKlasoru_);
        if (fd < 0)
            kilitKlasoru_ = QFileInfo(veriKlasoru_).absolutePath();
        kapat(fd);
    }
    QByteArray jeton = QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    gozcu_ = std::make_shared<Gozcu>(kilitKlasoru_, QFile::encodeName(name_ + u".canli"_s), jeton);
    setCanlilikSuresi(canlilikMs_);
    posta_ = std::make_shared<Posta>();
    posta_->guard = this;
    ip_ = new QThread;
    ip_->setObjectName(u"kopya-gozcusu"_s);
    baglam_ = new QObject;
    baglam_->moveToThread(ip_);
    ip_->start();

    // The first look decides the start; it may wait a moment, never longer: a look that
    // does not come in time (a stalled disk) lets this copy ring, and the next look settles.
    auto soz = std::make_shared<std::promise<Bulgu>>();
    std::future<Bulgu> gelecek = soz->get_future();
    mesgul_->store(true);
    QMetaObject::invokeMethod(baglam_, [g = gozcu_, soz, m = mesgul_] {
        soz->set_value(g->tur(false, true));
        m->store(false);
    });
    Bulgu b;
    b.cal = true;
    if (gelecek.wait_for(std::chrono::milliseconds(kIlkKararSiniri)) == std::future_status::ready)
        b = gelecek.get();
    yabanciKilit_ = b.yabanci;
    kilitte_ = b.kilitte;
    baskaKullanici_ = b.kim;
    ayniKullanicininKopyasi_ = b.ayni;
    durum_ = b.cal ? Durum::Ilk : b.ayni && b.kesin ? Durum::AyniKullanici : Durum::BaskaKullanici;
    karar_ = true;
    if (durum_ == Durum::AyniKullanici) {
        // this user, from another session
        birak();
        return durum_;
    }
    dinle();
    // Every copy looks again: a waiting copy takes over, a ringing one renews its sign and
    // steps back for a copy with a better right.
    yeniden_->start();
    return durum_;
}

void InstanceGuard::turBaslat()
{
    if (!baglam_ || mesgul_->exchange(true))
        return; // the last look has not come back (a stalled disk): the window never waits for it
    QMetaObject::invokeMethod(baglam_, [g = gozcu_, p = posta_, m = mesgul_, caliyor = durum_ == Durum::Ilk] {
        const Bulgu b = g->tur(caliyor, false);
        m->store(false);
        std::lock_guard kilit(p->m);
        if (p->guard)
            QMetaObject::invokeMethod(
                p->guard, [g = p->guard, b] { g->bulguGeldi(b); }, Qt::QueuedConnection);
    });
}

void InstanceGuard::bulguGeldi(const Bulgu& b)
{
    if (b.degismedi || !karar_)
        return;
    yabanciKilit_ = b.yabanci;
    kilitte_ = b.kilitte;
    if (durum_ == Durum::BaskaKullanici) {
        if (b.cal) {
            devir_ = b.yanitsizGecildi ? Devir::Yanitsiz : Devir::Kapandi;
            if (b.yanitsizGecildi) {
                baskaKullanici_ = b.gecilen;
                ayniKullanicininKopyasi_ = b.gecilen == kullaniciAdi(::getuid());
            }
            durum_ = Durum::Ilk;
            emit devralindi();
        } else if (b.kim != baskaKullanici_ || b.ayni != ayniKullanicininKopyasi_) {
            baskaKullanici_ = b.kim;
            ayniKullanicininKopyasi_ = b.ayni;
            emit sahipDegisti();
        }
    } else if (durum_ == Durum::Ilk && !b.cal) {
        // Another copy with a better right rings now: this one waits for it.
        baskaKullanici_ = b.kim;
        ayniKullanicininKopyasi_ = b.ayni;
        durum_ = Durum::BaskaKullanici;
        emit geriCekildi();
    }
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
