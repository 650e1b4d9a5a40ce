#pragma once

#include "urlokuyucu.hpp"

#include <QObject>
#include <functional>

namespace dorvale {

struct Baglam;
class Prompts;
class Shell;

// Deletes the program's own leftovers of earlier server texts (names holding "hatamesaji"
// or "zil", any letter case): plain files directly in the user's own temporary folder
// (ShellFolders::temp), never through a link; nothing else.
void geciciTemizle();
// Where this account cannot write the program folder (the updater could not install there):
// the text that says an update exists and who can install it; empty where it can.
QString guncellemeYapilamazMetni();
// Starts the updater Tivrel from the program folder; a failure is ignored.
void guncelleyiciBaslat(Shell& shell);

// The two update checks: at start-up (a strictly newer version on the server is offered
// in the own message box) and on demand from the about box. Both fetch asynchronously, so
// the bells keep ringing meanwhile. When the user accepts, the updater is started and
// `cikis` ends the program.
class GuncellemeKontrolu : public QObject {
    Q_OBJECT
public:
    GuncellemeKontrolu(const Baglam& baglam, Prompts& prompts, Shell& shell, int zamanAsimiMs,
        std::function<void()> cikis, QObject* parent = nullptr);

    // The start-up check; `bitti` runs when the check ends without an update.
    void baslangicKontrolu(std::function<void()> bitti = {});
    // The about box's check ("Şimdi Güncelle"); `bitti` runs when it ends without an update.
    void elleKontrol(std::function<void()> bitti = {});

    bool calisiyor() const { return okuyucu_.calisanSayisi() > 0; }
    UrlOkuyucu& okuyucu() { return okuyucu_; }

signals:
    void guncellemeBasladi();

private:
    QString adres(const QString& dosya) const;
    void guncelle();

    const Baglam& baglam_;
    Prompts& prompts_;
    Shell& shell_;
    UrlOkuyucu okuyucu_;
    std::function<void()> cikis_;
};

} // namespace dorvale
