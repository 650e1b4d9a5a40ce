#include "korumaliuygulama.hpp"

#include "ceviri.hpp"
#include "database.hpp"
#include "kayit.hpp"
#include "simgeler.hpp"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace dorvale {

KorumaliUygulama::KorumaliUygulama(int& argc, char** argv)
    : QApplication(argc, argv)
{ }

bool KorumaliUygulama::notify(QObject* alici, QEvent* olay)
{
    try {
        return QApplication::notify(alici, olay);
    } catch (const DbError& e) {
        yakala(e.mesaj(), e.ayrinti());
    } catch (const std::exception& e) {
        yakala(u"Beklenmeyen bir hata oluştu. Hata oluşumu devam ederse"_s + satirSonu()
                + u"Lütfen Program Yapımcınıza Danışınız"_s,
            QString::fromUtf8(e.what()));
    }
    return false;
}

void KorumaliUygulama::setHataGosterici(std::function<void(const QString&, const QString&)> gosterici)
{
    gosterici_ = std::move(gosterici);
}

void KorumaliUygulama::yakala(const QString& mesaj, const QString& ayrinti)
{
    ++yakalanan_;
    if (!gosterici_ || kutuBekliyor_)
        return;
    kutuBekliyor_ = true;
    // Not inside the failed handler (it may have been the bell tick): after it.
    QTimer::singleShot(0, this, [this, mesaj, ayrinti] {
        gosterici_(mesaj, ayrinti);
        kutuBekliyor_ = false;
    });
}

void programiHazirla(QApplication& uygulama)
{
    QApplication::setApplicationName(u"Dorvale"_s);
    QApplication::setOrganizationName(u"Vantoro"_s);
    QApplication::setWindowIcon(programSimgesi());
    // The main window hides to the notification area: closing a window never ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    qtCevirileriniYukle(uygulama);
}

} // namespace dorvale
