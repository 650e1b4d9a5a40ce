/*
 * Turns a context number into a file URL with that number as its fragment and hands it to the
 * shell. Both entry points first check that the page is there. showHelp() reports by its return
 * value, while yardimGoster() tells the user itself, at once for missing pages and from a callback
 * when opening fails.
 */
#include "yardim.hpp"

#include "kayit.hpp"
#include "programfolder.hpp"
#include "prompts.hpp"
#include "shell.hpp"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {

QString yardimSayfasi()
{
    return programKlasoru() + u"/help/index.html"_s;
}

QString yardimAdresi(const QString& sayfa, int context)
{
    // Context 10001 gives a URL ending in /help/index.html#10001; FullyEncoded percent-encodes
    // blanks and non-ASCII letters in the folder path.
    QUrl adres = QUrl::fromLocalFile(sayfa);
    adres.setFragment(QString::number(context));
    return adres.toString(QUrl::FullyEncoded);
}

} // namespace

bool showHelp(Shell& shell, int context)
{
    const QString sayfa = yardimSayfasi();
    if (!QFileInfo(sayfa).isFile())
        return false;
    return shell.open(yardimAdresi(sayfa, context));
}

void yardimGoster(Shell& shell, Prompts& prompts, int context)
{
    const QString sayfa = yardimSayfasi();
    if (!QFileInfo(sayfa).isFile()) {
        // Missing help pages are named (the browser would only show an empty page).
        prompts.message(u"Yardım sayfaları bulunamadı: "_s + QDir::toNativeSeparators(sayfa) + satirSonu()
                + u"Programı yeniden kurarak yardım sayfalarını geri getirebilirsiniz."_s,
            Prompts::Icon::Exclamation, Prompts::Buttons::Ok, u"Vantoro Dorvale"_s);
        return;
    }
    // The prompts live as long as the program; the answer may come after this window.
    Prompts* p = &prompts;
    // sayfa is captured by value because the callback may run after this function has returned.
    shell.openThen(yardimAdresi(sayfa, context), [p, sayfa](bool acildi) {
        if (acildi)
            return;
        p->message(u"Yardım sayfaları açılamadı: bu bilgisayarda onları gösterecek bir web tarayıcısı bulunamadı."_s
                + satirSonu() + u"Yardım sayfaları: "_s + QDir::toNativeSeparators(sayfa),
            Prompts::Icon::Exclamation, Prompts::Buttons::Ok, u"Vantoro Dorvale"_s);
    });
}

} // namespace dorvale
