#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>

class QLocalServer;
class QTimer;

namespace dorvale {

// One ringing copy per program folder, whoever runs it. A copy holds kernel locks (flock):
// one on a file in the user's own runtime folder (with a socket beside it, so that a later
// start of the same user can ask it to show its window), and one on the program's data
// folder, opened read-only without following a link, which every account able to read the
// folder can take. The kernel drops them when the copy ends in any way (a crash, a kill, a
// power cut), so no lock is ever left behind, and no file of the folder is written or given
// other rights for them.
//
// Any account that can read the folder can also take its lock, so who holds it is read from
// the kernel, and only a holder proven to run this program's own file keeps this copy from
// ringing (the name a process was started under proves nothing). A lock held by any other
// process is named and passed over to the program folder itself, whose lock then decides
// between the copies; where that is held by another process too, this copy rings. A copy
// that does not hold the first lock keeps trying: a waiting copy takes over when the copy it
// waited for ends, and a copy that rings without a lock steps back as soon as another copy
// of the program holds one, so that one copy rings.
class InstanceGuard : public QObject {
    Q_OBJECT
public:
    enum class Durum {
        Ilk, // this copy rings; it listens for show requests
        AyniKullanici, // a copy of this user runs already
        BaskaKullanici // a copy of another user rings on this program folder: this copy waits
    };

    // `name` distinguishes programs (and tests); `veriKlasoru` is the folder of the program's
    // data (default: the program folder's data/).
    explicit InstanceGuard(
        const QString& name = QStringLiteral("Dorvale"), const QString& veriKlasoru = {}, QObject* parent = nullptr);
    ~InstanceGuard() override;

    // Decided at the first call: takes the locks when no other copy holds them. A waiting
    // copy (BaskaKullanici) turns Ilk when it has taken over (`devralindi`).
    Durum durum();
    bool ilkKopya() { return durum() == Durum::Ilk; }
    // The user whose copy rings (while BaskaKullanici; the same user when it is a copy of
    // this user in another session that took over from this one).
    const QString& baskaKullanici() const { return baskaKullanici_; }
    bool ayniKullanicininKopyasi() const { return ayniKullanicininKopyasi_; }
    // What holds a lock of the program folder that is not this program (empty when nothing):
    // the process's name, its user and its number.
    const QString& yabanciKilit() const { return yabanciKilit_; }
    // What was wrong with this user's own lock (a runtime folder or a lock file that is not
    // the user's); empty when nothing. The copy runs without that lock.
    const QString& kullaniciKilidiSorunu() const { return kullaniciSorunu_; }
    // The copy is ending: the socket and the locks go (also done when the guard goes).
    void birak();
    // From a later copy: asks the first copy to show its window. True when delivered.
    bool digerineGoster();
    // How often a copy that does not hold the data folder's lock tries it again.
    void setDenemeAraligi(int ms);

    QString kilitYolu() const;
    QString soketYolu() const;
    // The folder whose lock decides the one copy of the program folder: the data folder,
    // or the program folder where the data folder is a link or cannot be opened.
    QString klasorKilidiYolu() const;

signals:
    void gosterIstendi();
    // The copy this one waited for has ended: this copy rings from now on.
    void devralindi();
    // This copy rang without holding a lock, and another copy of the program now holds one:
    // this copy waits from now on (`baskaKullanici`), and takes over again when that ends.
    void geriCekildi();
    // While waiting: another copy than the one named before rings now.
    void sahipDegisti();

private:
    struct Kilit {
        QString yol;
        int fd = -1;
        bool tutuluyor = false;
    };
    bool kullaniciKilidiAl();
    bool programMi(int pid);
    Durum klasorKilitleriniDene();
    void yeniden();
    void dinle();

    QString name_;
    QString veriKlasoru_;
    int kilit_ = -1; // the user's lock in the runtime folder
    QList<Kilit> klasorKilitleri_; // in the order they decide
    bool karar_ = false;
    Durum durum_ = Durum::Ilk;
    QTimer* yeniden_ = nullptr;
    QLocalServer* server_ = nullptr;
    QString baskaKullanici_;
    QString yabanciKilit_;
    QString kullaniciSorunu_;
    bool ayniKullanicininKopyasi_ = false;
    // What was found of the holders looked at: by process number, with its start time.
    struct Kanit {
        quint64 baslama = 0;
        bool program = false;
        bool kesin = true; // false: it did not answer; asked again after a while
        QElapsedTimer ne;
    };
    QHash<int, Kanit> kanitlar_;
};

} // namespace dorvale
