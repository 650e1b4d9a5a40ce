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
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {

constexpr QByteArrayView kGoster = "goster\n";
// How often a waiting copy looks, and how often the copy that rings does: its window thread
// wakes at least that often, which is the life the others see.
constexpr int kBeklerkenAralik = 2000;
constexpr int kCalarkenAralik = 3000;
// How long a copy that may write may show no life before it is passed over. With a look
// every 2 s, a stopped or hung copy is passed over within 10 s.
constexpr int kCanlilik = 8000;
// How long the first decision at start may wait for its look.
constexpr int kIlkKararSiniri = 1500;
// A sign whose time is ahead of now by more than this is not taken (a planted one, or a
// clock set back).
constexpr qint64 kGelecekPayi = 2000;

void kapat(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// A folder opened read-only (through a link, the folder it points to); -1 when it cannot be.
int klasorAc(const QString& yol)
{
    return ::open(QFile::encodeName(yol).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

qint64 duvarSimdi()
{
    timespec t {};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return duvarMs(t);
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
// may live in one process); `sessiz` when it cannot be heard.
struct Kimlik {
    int pid = 0;
    quint64 baslama = 0;
    QByteArray jeton;
    bool sessiz = false;
};

std::optional<Kimlik> kimlikOku(const QByteArray& metin)
{
    const QList<QByteArray> p = metin.trimmed().split(' ');
    if (p.size() != 3 && !(p.size() == 4 && p[3] == "sessiz"))
        return std::nullopt;
    bool ok1 = false, ok2 = false;
    Kimlik k { p[0].toInt(&ok1), p[1].toULongLong(&ok2), p[2], p.size() == 4 };
    if (!ok1 || !ok2 || k.pid <= 0 || k.jeton.isEmpty())
        return std::nullopt;
    return k;
}

} // namespace

// Everything the guard looks at, on a thread of its own: the folder's lock, its holder, the
// signs and the life of the copies they name. Only that thread touches it once made.
class InstanceGuard::Gozcu {
public:
    Gozcu(QString yol, QByteArray nabizAdi, QByteArray jeton)
        : yol_(std::move(yol))
        , nabizAdi_(std::move(nabizAdi))
        , jeton_(std::move(jeton))
    { }
    ~Gozcu() { birak(); }

    std::atomic<int> canlilikMs { kCanlilik };
    std::atomic<int> beklemeMs { kBeklerkenAralik }; // how often a waiting copy looks
    std::atomic<bool> duyulur { true };

    Bulgu tur(bool caliyor, bool ilk);
    void birak();

private:
    enum class Hal { Bitti, Cansiz, Canli };
    struct Isaret {
        bool engel = false; // something else than a file stands at the sign's name
        bool benim = false;
        bool gecerli = false; // made by an account that may write, for a copy of it, not ahead of now
        Hal hal = Hal::Bitti;
        Kimlik kim;
        uint uid = 0;
        QByteArray icerik;
    };
    // The life of one copy as this copy has seen it: the count of its window thread's waits,
    // and the look before the one that last saw it grow.
    struct Iz {
        quint64 gecis = 0;
        qint64 sonBakis = 0;
        qint64 degisim = 0;
    };
    Hal canlilik(int pid, quint64 baslama, qint64 simdi);
    Isaret isaretOku(const struct stat& klasor, qint64 simdi);
    bool isaretKoy(const QByteArray& icerik);
    QByteArray benimIcerik(bool sessiz) const
    {
        return QByteArray::number(::getpid()) + ' ' + QByteArray::number(baslamaZamani(::getpid())) + ' ' + jeton_
            + (sessiz ? " sessiz\n" : "\n");
    }
    void kendiIsaretiniKaldir();
    QString cansizTanimi(int pid, const std::optional<Hesap>& h) const
    {
        return islemTanimi(pid, h) + u", "_s + QString::number(std::max(1, canlilikMs.load() / 1000))
            + u" saniyedir yaşam belirtisi göstermiyor"_s;
    }

    QString yol_;
    QByteArray nabizAdi_;
    QByteArray jeton_;
    int fd_ = -1;
    bool tutuluyor_ = false;
    bool iddiaEdildi_ = false; // the sign was made in the last look, not yet seen to stand
    std::map<std::pair<int, quint64>, Iz> izler_;
    qint64 yazarGoruldu_ = -1; // when a sign of a copy that may write last kept this one waiting
    qint64 sonTur_ = 0;
};

InstanceGuard::Gozcu::Hal InstanceGuard::Gozcu::canlilik(int pid, quint64 baslama, qint64 simdi)
{
    const IsParcacigi p = anaIsParcacigi(pid);
    if (p.bitti || baslamaZamani(pid) != baslama)
        return Hal::Bitti;
    auto [it, yeni] = izler_.try_emplace({ pid, baslama });
    Iz& iz = it->second;
    if (yeni) {
        // First seen now: it gets the whole time allowed.
        iz.gecis = p.gecis;
        iz.degisim = simdi;
    } else if (p.gecis != iz.gecis) {
        iz.gecis = p.gecis;
        iz.degisim = iz.sonBakis;
    }
    iz.sonBakis = simdi;
    return simdi - iz.degisim >= canlilikMs.load() ? Hal::Cansiz : Hal::Canli;
}

InstanceGuard::Gozcu::Isaret InstanceGuard::Gozcu::isaretOku(const struct stat& klasor, qint64 simdi)
{
    Isaret i;
    struct stat st { };
    if (::fstatat(fd_, nabizAdi_.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return i;
    if (!S_ISREG(st.st_mode)) {
        // A folder (or a link) at the sign's name: a sign nobody can make or renew.
        i.engel = true;
        return i;
    }
    const int f = ::openat(fd_, nabizAdi_.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (f >= 0) {
        if (::fstat(f, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < 256) {
            char tampon[256];
            const ssize_t n = ::read(f, tampon, sizeof tampon);
            if (n > 0)
                i.icerik = QByteArray(tampon, n);
        }
        ::close(f);
    }
    const std::optional<Kimlik> kim = kimlikOku(i.icerik);
    if (!kim)
        return i;
    i.kim = *kim;
    i.uid = st.st_uid;
    i.benim = kim->pid == ::getpid() && kim->jeton == jeton_;
    if (i.benim)
        return i;
    // Made by the account the named copy runs as, which may write the folder; not dated
    // ahead of now; and that copy still runs (its start time tells a number used again).
    const std::optional<Hesap> h = islemHesabi(kim->pid);
    i.gecerli = duvarMs(st.st_mtim) <= duvarSimdi() + kGelecekPayi && h && h->gercekUid == st.st_uid
        && h->dosyaUid == st.st_uid && yazabilir(*h, klasor);
    if (i.gecerli)
        i.hal = canlilik(kim->pid, kim->baslama, simdi);
    return i;
}

bool InstanceGuard::Gozcu::isaretKoy(const QByteArray& icerik)
{
    // Written beside and renamed over: a reader never sees half a sign.
    const QByteArray gecici = '.' + nabizAdi_ + '.' + QByteArray::number(::getpid()) + '.' + jeton_;
    ::unlinkat(fd_, gecici.constData(), 0);
    const int f = ::openat(fd_, gecici.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (f < 0)
        return false;
    const bool yazildi
        = ::write(f, icerik.constData(), size_t(icerik.size())) == icerik.size() && ::fchmod(f, 0644) == 0;
    ::close(f);
    if (!yazildi || ::renameat(fd_, gecici.constData(), fd_, nabizAdi_.constData()) != 0) {
        ::unlinkat(fd_, gecici.constData(), 0);
        return false;
    }
    return true;
}

void InstanceGuard::Gozcu::kendiIsaretiniKaldir()
{
    // The sign goes when it is this copy's.
    const int f = ::openat(fd_, nabizAdi_.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (f < 0)
        return;
    char tampon[256];
    const ssize_t n = ::read(f, tampon, sizeof tampon);
    ::close(f);
    const std::optional<Kimlik> kim = n > 0 ? kimlikOku(QByteArray(tampon, n)) : std::nullopt;
    if (kim && kim->pid == ::getpid() && kim->jeton == jeton_)
        ::unlinkat(fd_, nabizAdi_.constData(), 0);
}

InstanceGuard::Bulgu InstanceGuard::Gozcu::tur(bool caliyor, bool ilk)
{
    Bulgu b;
    const qint64 simdi = monotonMs();
    // What was seen of other copies before a long gap in this copy's own looks (it was
    // stopped, or its machine slept) says nothing of their life now.
    if (simdi - sonTur_ > canlilikMs.load())
        izler_.clear();
    std::erase_if(izler_, [simdi, this](const auto& iz) { return simdi - iz.second.sonBakis > canlilikMs.load(); });
    sonTur_ = simdi;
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
    const bool sesVar = duyulur.load();
    if (sesVar && !tutuluyor_ && ::flock(fd_, LOCK_EX | LOCK_NB) == 0)
        tutuluyor_ = true;
    Isaret isaret = isaretOku(klasor, simdi);
    if (!sesVar) {
        // A copy that cannot be heard says so in its sign first, then lets go of the lock, so
        // that a copy that can takes it and knows why.
        if (isaret.benim && !isaret.kim.sessiz && isaretKoy(benimIcerik(true)))
            isaret = isaretOku(klasor, simdi);
        if (tutuluyor_ && ::flock(fd_, LOCK_UN) == 0)
            tutuluyor_ = false;
    }
    b.kilitte = tutuluyor_;
    // Only a copy that can leave a sign passes a live copy over: the copy passed over finds the
    // sign when it looks again and steps back. One that cannot (it may only read the folder,
    // something stands at the sign's name, the folder is full or read-only) waits for it.
    const bool imzalar = yazarim && !isaret.engel;
    auto bekle = [&](uint uid) {
        b = Bulgu {};
        b.kilitte = tutuluyor_;
        b.kim = kullaniciAdi(uid);
        b.ayni = uid == ::getuid();
        iddiaEdildi_ = false;
        // A sign of this copy that says it rings goes; one that says it cannot be heard stays
        // (it tells the copy that took over why).
        if (isaret.benim && !isaret.kim.sessiz)
            kendiIsaretiniKaldir();
        return b;
    };
    // Another copy's sign: that copy rings while it lives, shows life and can be heard (a
    // copy that cannot be heard itself yields to it all the same).
    if (isaret.gecerli && isaret.hal != Hal::Bitti) {
        const bool sayilir = isaret.hal == Hal::Canli ? !isaret.kim.sessiz || !sesVar : !imzalar || !sesVar;
        if (sayilir) {
            yazarGoruldu_ = simdi;
            return bekle(isaret.uid);
        }
        b.gecis = isaret.hal == Hal::Canli ? Devir::Sessiz : Devir::Yanitsiz;
        b.gecilen = kullaniciAdi(isaret.uid);
        if (b.gecis == Devir::Yanitsiz)
            b.yabanci = cansizTanimi(isaret.kim.pid, islemHesabi(isaret.kim.pid));
    }

    b.cal = true;
    std::optional<uint> gecilenTutucu; // a holder that lives, passed over
    // A copy that rings past the holder with its sign standing goes on: the holder steps back
    // when it finds the sign.
    if (!tutuluyor_ && !(caliyor && isaret.benim && sesVar)) {
        // The holder, by what the kernel keeps of it: its number, read again after its
        // account, with the same start time, so that the account is the holder's.
        const int pid = kilitliPid(klasor);
        const quint64 baslama = baslamaZamani(pid);
        const std::optional<Hesap> h = islemHesabi(pid);
        const bool ayniIslem = pid > 0 && baslama != 0 && kilitliPid(klasor) == pid && baslamaZamani(pid) == baslama
            && !anaIsParcacigi(pid).bitti;
        if (!h || !ayniIslem) {
            if (pid > 0)
                b.yabanci = islemTanimi(pid, std::nullopt) + u", sona ermiş"_s;
        } else if (!sesVar) {
            // This copy cannot be heard: whoever holds the lock rings.
            return bekle(h->gercekUid);
        } else if (!yazabilir(*h, klasor)) {
            if (!imzalar)
                return bekle(h->gercekUid); // among copies that may only read, the holder rings
            b.yabanci = islemTanimi(pid, h) + u", veri klasörüne yazma izni olmayan bir hesap"_s;
            gecilenTutucu = h->gercekUid;
        } else {
            // May write the data: a copy that is just starting gets the time allowed, a
            // stopped or hung one (or anything else it runs) no more.
            if (canlilik(pid, baslama, simdi) == Hal::Canli || !imzalar)
                return bekle(h->gercekUid);
            b.gecis = Devir::Yanitsiz;
            b.gecilen = kullaniciAdi(h->gercekUid);
            b.yabanci = cansizTanimi(pid, h);
            gecilenTutucu = h->gercekUid;
        }
    }
    if (!yazarim) {
        // A copy that may only read takes over from a copy that may write one look later
        // than the copies that may write: one of them, if any waits, has left its sign by then.
        const int ms = beklemeMs.load();
        if (!caliyor && !ilk && yazarGoruldu_ >= 0 && simdi - yazarGoruldu_ < ms + std::max(ms / 2, 200))
            b.degismedi = true;
        return b;
    }
    yazarGoruldu_ = -1;
    // This copy rings and may write the data: its sign, made once (again when whether it can
    // be heard changes).
    const QByteArray icerik = benimIcerik(!sesVar);
    if (isaret.benim && isaret.icerik == icerik) {
        iddiaEdildi_ = false;
        return b;
    }
    const bool koydu = !isaret.engel && isaretKoy(icerik);
    if (!koydu && gecilenTutucu) {
        // No sign could be left (a full or read-only folder): the holder would never learn
        // that this copy rings.
        return bekle(*gecilenTutucu);
    }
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
    kendiIsaretiniKaldir();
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
    araligiAyarla();
    connect(yeniden_, &QTimer::timeout, this, &InstanceGuard::turBaslat);
}

InstanceGuard::~InstanceGuard()
{
    birak();
}

void InstanceGuard::setDenemeAraligi(int ms)
{
    denemeMs_ = ms;
    araligiAyarla();
}

// A waiting copy looks often enough to pass a lifeless holder over in time; the copy that
// rings only needs to find a copy with a better right, and wakes less.
void InstanceGuard::araligiAyarla()
{
    yeniden_->setInterval(denemeMs_ > 0 ? denemeMs_ : durum_ == Durum::Ilk ? kCalarkenAralik : kBeklerkenAralik);
    if (gozcu_)
        gozcu_->beklemeMs = denemeMs_ > 0 ? denemeMs_ : kBeklerkenAralik;
}

void InstanceGuard::setCanlilikSuresi(int ms)
{
    canlilikMs_ = ms;
    if (gozcu_)
        gozcu_->canlilikMs = ms;
}

void InstanceGuard::setDuyulur(bool duyulur)
{
    if (duyulur_ == duyulur)
        return;
    duyulur_ = duyulur;
    if (gozcu_) {
        gozcu_->duyulur = duyulur;
        // Looked at now: a copy that can no longer be heard lets the lock go at once.
        QTimer::singleShot(0, this, &InstanceGuard::turBaslat);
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
    return veriKlasoru_;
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

    // The folder the copies meet at: the data folder, opened once by the guard's thread (the
    // folder a link points to, whose rights are the ones that count).
    if (!QFileInfo::exists(veriKlasoru_) && !QFileInfo(veriKlasoru_).isSymLink())
        QDir().mkpath(veriKlasoru_);
    QByteArray jeton = QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    gozcu_ = std::make_shared<Gozcu>(veriKlasoru_, QFile::encodeName(name_ + u".canli"_s), jeton);
    gozcu_->canlilikMs = canlilikMs_;
    gozcu_->duyulur = duyulur_;
    araligiAyarla();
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
    // A copy of this user in another session is waited for as any other copy.
    durum_ = b.cal ? Durum::Ilk : Durum::BaskaKullanici;
    karar_ = true;
    araligiAyarla();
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
            devir_ = b.gecis;
            if (b.gecis != Devir::Kapandi) {
                baskaKullanici_ = b.gecilen;
                ayniKullanicininKopyasi_ = b.gecilen == kullaniciAdi(::getuid());
            }
            durum_ = Durum::Ilk;
            araligiAyarla();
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
        araligiAyarla();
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
