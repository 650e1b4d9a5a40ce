#pragma once

#include <QApplication>
#include <functional>

namespace dorvale {

// The program's application object: the last guard around the event loop. A failure that no
// handler caught (a database error raised under a button, a menu, a key or a timer) ends
// only that handler: it is shown in one "Hata" box, after the handler, and the program goes
// on ringing. While that box waits for its "Tamam", further failures are not shown again.
class KorumaliUygulama : public QApplication {
public:
    KorumaliUygulama(int& argc, char** argv);

    bool notify(QObject* alici, QEvent* olay) override;

    // Shows the box (the program's system message box); until set, a failure is dropped.
    void setHataGosterici(std::function<void(const QString& mesaj, const QString& ayrinti)> gosterici);
    // A failure reported by a routine that goes on (a statement that could not be written):
    // shown as a caught one is, after the running handler.
    void hataBildir(const QString& mesaj, const QString& ayrinti) { yakala(mesaj, ayrinti); }
    // How many failures the guard has caught.
    int yakalanan() const { return yakalanan_; }

private:
    void yakala(const QString& mesaj, const QString& ayrinti);

    std::function<void(const QString&, const QString&)> gosterici_;
    bool kutuBekliyor_ = false;
    int yakalanan_ = 0;
};

// The application's identity and language, the same for every program of the folder:
// the title "Dorvale" (no display name, so no window or box title gets a suffix), the icon,
// Qt's own texts in Turkish, and no end when the last window closes.
void programiHazirla(QApplication& uygulama);

} // namespace dorvale
