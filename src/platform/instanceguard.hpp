#pragma once

#include <QLockFile>
#include <QObject>
#include <memory>

class QLocalServer;

namespace dorvale {

// One running copy per program folder, whoever runs it. The first copy holds a lock in the
// user's runtime folder (with a socket, so that a later start of the same user can ask it to
// show its window) and a lock beside the program's data, which a copy of another user on the
// same program folder finds taken. Both locks and the socket go when the copy ends.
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
    QString klasorKilidiYolu() const;

signals:
    void gosterIstendi();

private:
    void dinle();

    QString name_;
    QString veriKlasoru_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLockFile> klasorKilidi_;
    QLocalServer* server_ = nullptr;
    QString baskaKullanici_;
};

} // namespace dorvale
