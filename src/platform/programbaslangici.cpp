/*
 * Extends Qt's platform list with a fallback, then undoes that and reports whether a real display
 * opened. The two functions share this file's globals: ekranHazirla saves the environment value
 * and the message handler, and ekranAcildi puts both back once the application object can tell its
 * platform name.
 */
#include "programbaslangici.hpp"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>

#include <cstdio>
#include <utility>

namespace dorvale {

namespace {

const QByteArray kDegisken = QByteArrayLiteral("QT_QPA_PLATFORM");
const QByteArray kEkransiz = QByteArrayLiteral("offscreen");

bool yedekEklendi = false;
bool degiskenVardi = false;
QByteArray eskiDeger;
QtMessageHandler oncekiIsleyici = nullptr;

// Qt's messages while the application object is made: given on once a display is open;
// without one the program says it in its own words only.
struct TutulanMesaj {
    QtMsgType tur;
    QByteArray kategori;
    QString metin;
};
QList<TutulanMesaj> tutulanlar;

void mesajiTut(QtMsgType tur, const QMessageLogContext& baglam, const QString& mesaj)
{
    // The category is copied because the context's pointer need not outlive this call; file and
    // line are not kept.
    tutulanlar.append({ tur, QByteArray(baglam.category), mesaj });
}

// The platforms Qt itself would try for this session.
QByteArray varsayilanPlatform()
{
    const QByteArray oturum = qgetenv("XDG_SESSION_TYPE");
    const QByteArray masaustu = (qgetenv("XDG_CURRENT_DESKTOP") + qgetenv("XDG_SESSION_DESKTOP")).toLower();
    if (oturum == "wayland" && !masaustu.contains("gnome"))
        return QByteArrayLiteral("wayland;xcb");
    return QByteArrayLiteral("xcb");
}

} // namespace

ProgramArgumanlari::ProgramArgumanlari(int argc, char** argv)
{
    // With no name given, argv_[0] points at this empty string, so it is never null while argc_ is
    // 1.
    static char bos[] = "";
    argv_[0] = argc > 0 && argv && argv[0] ? argv[0] : bos;
}

void ekranHazirla()
{
    // An unset variable and an empty one both read back as empty; this flag lets ekranAcildi
    // restore the right one.
    degiskenVardi = qEnvironmentVariableIsSet(kDegisken.constData());
    eskiDeger = qgetenv(kDegisken.constData());
    const QByteArray liste = eskiDeger.isEmpty() ? varsayilanPlatform() : eskiDeger;
    // For example "wayland;xcb" becomes "wayland;xcb;offscreen", while "offscreen" or "minimal"
    // stays as it is, no handler is installed and ekranAcildi returns true at once.
    yedekEklendi = !liste.split(';').contains(kEkransiz) && !liste.startsWith("minimal");
    if (!yedekEklendi)
        return;
    qputenv(kDegisken.constData(), liste + ';' + kEkransiz);
    oncekiIsleyici = qInstallMessageHandler(mesajiTut);
}

bool ekranAcildi(const char* program)
{
    if (!yedekEklendi)
        return true;
    yedekEklendi = false;
    qInstallMessageHandler(oncekiIsleyici);
    // The programs this one starts choose their platform for themselves.
    if (degiskenVardi)
        qputenv(kDegisken.constData(), eskiDeger);
    else
        qunsetenv(kDegisken.constData());
    const auto mesajlar = std::exchange(tutulanlar, {});
    if (QGuiApplication::platformName() != QLatin1String(kEkransiz)) {
        // Held messages go straight to the earlier handler in their first order.
        for (const TutulanMesaj& m : mesajlar)
            if (oncekiIsleyici)
                oncekiIsleyici(m.tur, QMessageLogContext(nullptr, 0, nullptr, m.kategori.constData()), m.metin);
        return true;
    }
    std::fprintf(stderr, "%s: Ekran açılamadı; program bir masaüstü oturumunda başlatılmalıdır.\n", program);
    return false;
}

} // namespace dorvale
