#pragma once

#include <QObject>

class QLocalServer;

namespace dorvale {

// One running copy per program folder, whoever runs it. The first copy holds two kernel
// locks (flock): one on a file in the user's runtime folder (with a socket beside it, so that
// a later start of the same user can ask it to show its window), and one on the program's
// data folder, opened read-only without following a link, which every account able to read
// the folder can take. The kernel drops both when the copy ends in any way (a crash, a kill,
// a power cut), so no lock is ever left behind, and no file of the folder is written or
// given other rights for them.
class InstanceGuard : public QObject {
    Q_OBJECT
public:
    enum class Durum {
        Ilk, // this is the only running copy; it listens for show requests
        AyniKullanici, // a copy of this user runs already
        BaskaKullanici // a copy of another user runs on this program folder
    };

    // `name` distinguishes programs (and tests); `veriKlasoru` is the folder of the program's
    // data (default: the program folder's data/).
    explicit InstanceGuard(
        const QString& name = QStringLiteral("Dorvale"), const QString& veriKlasoru = {}, QObject* parent = nullptr);
    ~InstanceGuard() override;

    // Takes the locks when no other copy holds them.
    Durum durum();
    bool ilkKopya() { return durum() == Durum::Ilk; }
    // The user whose copy runs (after BaskaKullanici).
    const QString& baskaKullanici() const { return baskaKullanici_; }
    // The copy is ending: the socket and both locks go (also done when the guard goes).
    void birak();
    // From a later copy: asks the first copy to show its window. True when delivered.
    bool digerineGoster();

    QString kilitYolu() const;
    QString soketYolu() const;
    // The folder whose lock decides the one copy of the program folder: the data folder,
    // or the program folder where the data folder is a link or cannot be opened.
    QString klasorKilidiYolu() const;

signals:
    void gosterIstendi();

private:
    void dinle();

    QString name_;
    QString veriKlasoru_;
    int kilit_ = -1; // the user's lock in the runtime folder
    int klasorKilidi_ = -1; // the program folder's lock
    QString kilitliKlasor_;
    QLocalServer* server_ = nullptr;
    QString baskaKullanici_;
};

} // namespace dorvale
