#pragma once

#include <QObject>
#include <QSize>
#include <functional>
#include <memory>

class QSystemTrayIcon;
class QThread;

namespace dorvale {

class FrmMain;
class InstanceGuard;
class Prompts;
class SesSunucusu;
struct OturumPostasi;

// The start of one copy under the single-copy rule (see InstanceGuard for who rings). The copy
// that rings loads and rings. A copy refused because another copy rings stays in the
// notification area without loading or ringing and takes over when that copy ends or shows
// no life: it then loads today's bells and rings, and says so once. A holder of the folder's
// lock that is passed over is named; a copy that rings and then meets a copy with a better
// right steps back (it stops ringing, its window and its icon's tip say which copy rings, the
// next bell's clocks stand at "Kapalı") and rings again when that one ends or stops.
//
// A copy is heard while its bells' output opens (`sesCikisi`) and its login session is the
// one in front on its seat (logind says which, asked off the window thread; where logind
// cannot be asked the session counts as in front). One that is not lets another copy ring.
class TekKopya : public QObject {
    Q_OBJECT
public:
    struct Parcalar {
        InstanceGuard& guard;
        FrmMain& pencere;
        Prompts& prompts;
        QSize ekran;
        // Closes the program's own message box if it is open.
        std::function<void()> mesajKutusuKapat;
        // Asks the running copy of this user to show its window (or says it cannot).
        std::function<void()> digerineGoster;
        // Whether the waiting copy shows its own icon in the notification area.
        bool tepsi = true;
        // Whether logind is asked whether this copy's session is the one in front.
        bool oturumuSor = false;
        // The sound server the bells play on: while it is gone this copy cannot be heard.
        SesSunucusu* sunucu = nullptr;
    };
    explicit TekKopya(Parcalar p, QObject* parent = nullptr);
    ~TekKopya() override;

    // False when this copy ends at once (a copy of this user runs already).
    bool baslat();
    bool bekliyor() const { return bekliyor_; }
    // What the waiting copy says (its notice and its icon's tip).
    QString beklemeMetni() const;
    // Whether this copy's bells' output opens (false while its sound server is gone; told by
    // the sound server given, if any).
    void sesCikisi(bool aciliyor);
    // Whether this copy's login session is the one in front (as logind tells it).
    void oturumOnde(bool onde);

private:
    void bekle();
    void beklemeyiSoyle();
    void devral();
    void yukle(bool devralindi);
    void geriCekil();
    void tekrarCal();
    void ipucuYenile();
    QString devirNotu() const;
    QString geriCekilmeMetni() const;
    void notuSoyle(const QString& not_);

    void duyulurAyarla();

    Parcalar p_;
    bool sesCikisi_ = true;
    bool oturumOnde_ = true;
    QThread* oturumIpi_ = nullptr;
    std::shared_ptr<OturumPostasi> oturumPostasi_;
    bool bekliyor_ = false;
    bool beklemeKutusuAcik_ = false;
    bool geriCekildi_ = false; // loaded, and another copy rings
    QSystemTrayIcon* tepsi_ = nullptr;
};

} // namespace dorvale
