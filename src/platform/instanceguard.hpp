#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

class QLocalServer;
class QThread;
class QTimer;

namespace dorvale {

// One ringing copy per program folder, whoever runs it.
//
// Who may keep a copy from ringing is decided by what the kernel keeps, never by what
// another process shows of itself: only an account that may write the program's data
// (judged from the folder's owner, group and other bits against the account and groups the
// kernel lists for the process in /proc/<pid>/status) can, and only while its copy shows life.
//
// - Every copy holds a lock (flock) on a file in the user's own runtime folder, with a
//   socket beside it, so that a later start of the same user asks it to show its window.
// - The copies of a program folder meet at a lock on the data folder (opened read-only
//   without following a link; the program folder where data/ is a link). Any account that
//   can read the folder can take it, so its holder is looked up in the kernel's lock list and
//   judged by its account.
// - The copy that rings, where its account may write the data, keeps a life sign in the data
//   folder: a small file naming it (process number, start time, a mark of the copy), whose
//   time it renews every two seconds from the window thread's round. Only an account that may
//   write the folder can make or renew it, and the kernel keeps its owner and its time.
//
// The rule: a live sign of another copy wins; else the holder of the lock rings; a holder
// whose account may only read the folder is named and passed over (whatever it runs), and a
// holder that may write it but shows no life for `setCanlilikSuresi` (10 s) is passed over
// too, and this copy says so. A copy that rings past a holder and signs wins over it when it
// shows life again; a copy of an account that may only read the folder steps back as soon as
// a live sign appears. Every look at the folder, the lock list or another process runs on a
// thread of its own; the window thread only reads its findings and never waits on them
// (except the first decision at start, which waits at most a second and a half).
class InstanceGuard : public QObject {
    Q_OBJECT
public:
    enum class Durum {
        Ilk, // this copy rings; it listens for show requests
        AyniKullanici, // a copy of this user runs already
        BaskaKullanici // another copy rings on this program folder: this copy waits
    };
    // Why a waiting copy took over.
    enum class Devir {
        Kapandi, // the copy it waited for ended
        Yanitsiz // the copy it waited for showed no life for the whole time allowed
    };

    // `name` distinguishes programs (and tests); `veriKlasoru` is the folder of the program's
    // data (default: the program folder's data/).
    explicit InstanceGuard(
        const QString& name = QStringLiteral("Dorvale"), const QString& veriKlasoru = {}, QObject* parent = nullptr);
    ~InstanceGuard() override;

    // Decided at the first call. A waiting copy (BaskaKullanici) turns Ilk when it has taken
    // over (`devralindi`), a ringing one turns BaskaKullanici when it steps back.
    Durum durum();
    bool ilkKopya() { return durum() == Durum::Ilk; }
    // The user whose copy rings (while BaskaKullanici; the same user when it is a copy of
    // this user in another session).
    const QString& baskaKullanici() const { return baskaKullanici_; }
    bool ayniKullanicininKopyasi() const { return ayniKullanicininKopyasi_; }
    Devir devirNedeni() const { return devir_; }
    // Whether this copy holds the folder's lock (as last looked).
    bool kilitTutuluyor() const { return kilitte_; }
    // What holds the folder's lock and was passed over (empty when nothing): the process's
    // name, its user and its number, with why.
    const QString& yabanciKilit() const { return yabanciKilit_; }
    // What was wrong with this user's own lock (a runtime folder or a lock file that is not
    // the user's); empty when nothing. The copy runs without that lock.
    const QString& kullaniciKilidiSorunu() const { return kullaniciSorunu_; }
    // The copy is ending: its sign, the socket and the locks go (also done when the guard goes).
    void birak();
    // From a later copy: asks the first copy to show its window. True when delivered.
    bool digerineGoster();
    // How often the copy looks again (and, while it rings, how often its sign may be renewed).
    void setDenemeAraligi(int ms);
    // How long a copy that may write the data may show no life before it is passed over.
    void setCanlilikSuresi(int ms);

    QString kilitYolu() const;
    QString soketYolu() const;
    // The folder whose lock and life sign decide the one copy of the program folder: the
    // data folder, or the program folder where the data folder is a link.
    QString klasorKilidiYolu() const;
    // The life sign's file.
    QString nabizYolu() const;

    // Findings of one look, made off the window thread.
    struct Bulgu {
        bool cal = false; // this copy rings
        bool ayni = false; // the copy that rings is of this user
        bool kilitte = false; // this copy holds the folder's lock
        bool yanitsizGecildi = false; // a holder that may write was passed over for no life
        bool kesin = false; // the copy that rings shows life (or is this account's own)
        bool degismedi = false; // nothing to change yet (a sign just made, seen again next time)
        QString kim; // the user whose copy rings, when not this one
        QString gecilen; // the user of the holder passed over for no life
        QString yabanci; // holders passed over
    };

signals:
    void gosterIstendi();
    // The copy this one waited for ended or shows no life: this copy rings from now on.
    void devralindi();
    // This copy rang, and another copy with a better right rings now: this copy waits from
    // now on (`baskaKullanici`), and takes over again when that one ends or stops.
    void geriCekildi();
    // While waiting: another copy than the one named before rings now.
    void sahipDegisti();

private:
    class Gozcu;
    struct Posta;
    bool kullaniciKilidiAl();
    void turBaslat();
    void bulguGeldi(const Bulgu& b);
    void dinle();

    QString name_;
    QString veriKlasoru_;
    int kilit_ = -1; // the user's lock in the runtime folder
    bool karar_ = false;
    Durum durum_ = Durum::Ilk;
    Devir devir_ = Devir::Kapandi;
    QTimer* yeniden_ = nullptr;
    QLocalServer* server_ = nullptr;
    QString baskaKullanici_;
    QString yabanciKilit_;
    QString kullaniciSorunu_;
    bool ayniKullanicininKopyasi_ = false;
    bool kilitte_ = false;
    QString kilitKlasoru_;
    int canlilikMs_ = 10000;
    QThread* ip_ = nullptr;
    QObject* baglam_ = nullptr; // lives on `ip_`
    std::shared_ptr<Gozcu> gozcu_;
    std::shared_ptr<Posta> posta_; // where the looks' findings go while the guard lives
    std::shared_ptr<std::atomic<bool>> mesgul_;
};

} // namespace dorvale
