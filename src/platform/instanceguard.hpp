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

// One ringing copy per program folder, whoever runs it, and one that is heard.
//
// Who may keep a copy from ringing is decided by what the kernel keeps, never by what
// another process shows of itself: only an account that may write the program's data
// (judged from the data folder's owner, group and other bits against the account and groups
// the kernel lists for the process in /proc/<pid>/status) can, and only while its copy shows
// life.
//
// - Every copy holds a lock (flock) on a file in the user's own runtime folder, with a
//   socket beside it, so that a later start of the same user asks it to show its window.
// - The copies of a program folder meet at the data folder: opened once (through a link, to
//   the folder it points to), its rights judged on what was opened, locked (flock) and its
//   sign kept there. Any account that can read the folder can take the lock, so its holder
//   is looked up in the kernel's lock list and judged by its account.
// - A copy that rings and may write the data leaves a sign in the data folder naming it
//   (process number, start time, a mark of the copy), written when it starts to ring and
//   again only when whether it can be heard changes. Only an account that may write the
//   folder can make it, and the kernel keeps its owner.
// - Life is what the kernel counts of the named copy's window thread: each wait of its event
//   loop. The copy that rings looks every few seconds on that thread, so a live one adds to
//   the count; a stopped or hung one does not, and one that has ended (or is not yet reaped)
//   counts as ended. Nothing is written to show life.
//
// The rule: a live sign of another copy wins; else the holder of the lock rings. Only a copy
// that can leave a sign passes a holder that lives over (so that the holder finds the sign
// when it looks again and steps back): the holder of an account that may only read the
// folder at once, one that may write it after it showed no life for `setCanlilikSuresi`.
// Any copy takes over from a holder that has ended. A copy that cannot be heard
// (`setDuyulur`: its bells' output is gone, or its session is not the one in front) lets go
// of the lock, marks its sign and yields to any copy that rings; it still rings while no
// other copy does. Every look at the folder, the lock list or another process runs on a
// thread of its own; the window thread only reads its findings and never waits on them
// (except the first decision at start, which waits at most a second and a half).
class InstanceGuard : public QObject {
    Q_OBJECT
public:
    enum class Durum {
        Ilk, // this copy rings; it listens for show requests
        AyniKullanici, // a copy of this user runs already (its runtime folder's lock is held)
        BaskaKullanici // another copy rings on this program folder: this copy waits
    };
    // Why a waiting copy took over.
    enum class Devir {
        Kapandi, // the copy it waited for ended
        Yanitsiz, // the copy it waited for showed no life for the whole time allowed
        Sessiz // the copy it waited for cannot be heard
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
    // How often the copy looks again, waiting or ringing (by default every 2 s while it
    // waits and every 3 s while it rings).
    void setDenemeAraligi(int ms);
    // How long a copy that may write the data may show no life before it is passed over.
    void setCanlilikSuresi(int ms);
    // Whether this copy can be heard: its bells' output opens and its session is the one in
    // front. A copy that cannot steps back for one that can.
    void setDuyulur(bool duyulur);
    bool duyulur() const { return duyulur_; }

    QString kilitYolu() const;
    QString soketYolu() const;
    // The folder whose lock and sign decide the one copy of the program folder: the data
    // folder (where it is a link, the folder it points to is locked).
    QString klasorKilidiYolu() const;
    // The life sign's file.
    QString nabizYolu() const;

    // Findings of one look, made off the window thread.
    struct Bulgu {
        bool cal = false; // this copy rings
        bool ayni = false; // the copy that rings is of this user
        bool kilitte = false; // this copy holds the folder's lock
        Devir gecis = Devir::Kapandi; // why the copy rung for before was passed over
        bool degismedi = false; // nothing to change yet (a sign just made, seen again next time)
        QString kim; // the user whose copy rings, when not this one
        QString gecilen; // the user of the copy passed over for no life or no sound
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
    void araligiAyarla();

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
    int canlilikMs_ = 8000;
    int denemeMs_ = 0; // 0: the default of waiting or ringing
    bool duyulur_ = true;
    QThread* ip_ = nullptr;
    QObject* baglam_ = nullptr; // lives on `ip_`
    std::shared_ptr<Gozcu> gozcu_;
    std::shared_ptr<Posta> posta_; // where the looks' findings go while the guard lives
    std::shared_ptr<std::atomic<bool>> mesgul_;
};

} // namespace dorvale
