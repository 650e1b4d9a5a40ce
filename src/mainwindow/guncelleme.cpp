/*
 * Checks the server for a newer version and, once the user agrees, starts the updater and ends the
 * program. Both checks fetch a version text through the same reader and continue in its callback,
 * so they return to the caller before the answer is known. They share the test for a newer
 * version, the test for write access to the program folder, and the final hand-over in guncelle.
 * The start-up check passes over unusable answers in silence, whereas the manual one explains each
 * outcome in a message. The callback bitti marks an ending without an update and is not run once
 * the updater has been started.
 */
#include "guncelleme.hpp"

#include "adresler.hpp"
#include "baglam.hpp"
#include "kayit.hpp"
#include "programfolder.hpp"
#include "prompts.hpp"
#include "shell.hpp"
#include "shellfolders.hpp"
#include "surum.hpp"
#include "varsayilanadresler.hpp"

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace dorvale {

void geciciTemizle()
{
    const QString yol = ShellFolders::temp();
    if (yol.isEmpty())
        return;
    // The folder is opened once, without following a link, and checked on what was opened:
    // a folder swapped for a link after the check is never entered. Names are then deleted
    // relative to that open folder, so nothing outside it can be reached.
    const int klasor = ::open(QFile::encodeName(yol).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (klasor < 0)
        return;
    // The folder must belong to this user and give group and others no rights at all. Mode 0700
    // passes, since 0700 & 077 is 0; mode 0755 leaves 055 and nothing is deleted.
    struct stat st { };
    if (::fstat(klasor, &st) != 0 || st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
        ::close(klasor);
        return;
    }
    // On success the directory stream takes over the descriptor, and closedir() at the end closes
    // both. Only when fdopendir() fails does it still have to be closed here.
    DIR* d = ::fdopendir(klasor);
    if (!d) {
        ::close(klasor);
        return;
    }
    while (const dirent* e = ::readdir(d)) {
        const QString ad = QFile::decodeName(e->d_name);
        if (!ad.contains(u"hatamesaji"_s, Qt::CaseInsensitive) && !ad.contains(u"zil"_s, Qt::CaseInsensitive))
            continue;
        // Looks at the entry itself rather than at a link's target, so links, folders and other
        // special entries with a matching name are left in place.
        struct stat dosya { };
        if (::fstatat(klasor, e->d_name, &dosya, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(dosya.st_mode))
            continue;
        ::unlinkat(klasor, e->d_name, 0); // a file that cannot be deleted stays
    }
    ::closedir(d);
}

// An empty result means the folder is writable and the update may go ahead; callers use it as the
// test itself. Otherwise the text names the folder's owner, by login name or, when the account has
// no entry, by its numeric id.
QString guncellemeYapilamazMetni()
{
    const QString klasor = programKlasoru();
    if (::access(QFile::encodeName(klasor).constData(), W_OK) == 0)
        return {};
    QString sahip;
    struct stat st { };
    if (::stat(QFile::encodeName(klasor).constData(), &st) == 0) {
        if (const passwd* p = ::getpwuid(st.st_uid))
            sahip = QString::fromLocal8Bit(p->pw_name);
        else
            sahip = QString::number(st.st_uid);
    }
    return u"Programın yeni sürümü mevcut."_s + satirSonu() + u"Bu kullanıcının program klasörüne ("_s
        + QDir::toNativeSeparators(klasor) + u") yazma izni olmadığı için güncelleme bu kullanıcıyla yapılamaz."_s
        + satirSonu() + u"Güncellemeyi program klasörünün sahibi ("_s + sahip
        + u") ya da bilgisayarın yöneticisi yapabilir. Ziller bu sürümle çalmaya devam eder."_s;
}

void guncelleyiciBaslat(Shell& shell)
{
    shell.startDetached(programKlasoru() + u"/Tivrel"_s, {});
}

// The context, prompts and shell are kept as references and used in later callbacks, so they must
// outlive this object.
GuncellemeKontrolu::GuncellemeKontrolu(const Baglam& baglam, Prompts& prompts, Shell& shell, int zamanAsimiMs,
    std::function<void()> cikis, QObject* parent)
    : QObject(parent)
    , baglam_(baglam)
    , prompts_(prompts)
    , shell_(shell)
    , okuyucu_(zamanAsimiMs, this)
    , cikis_(std::move(cikis))
{ }

QString GuncellemeKontrolu::adres(const QString& dosya) const
{
    return guncellemeAdresi(baglam_.ayar) + u"/dorvale/"_s + dosya;
}

// The order matters: listeners hear of the update and the updater is started before cikis_ runs,
// because cikis_ ends the program. An empty cikis_ is allowed and leaves the program running.
void GuncellemeKontrolu::guncelle()
{
    emit guncellemeBasladi();
    guncelleyiciBaslat(shell_);
    if (cikis_)
        cikis_();
}

// Runs in stages: clear old leftovers, fetch the version text, and only for an installable newer
// version fetch the question to ask. The callbacks hold their own copy of bitti, since this method
// has returned by the time they run.
void GuncellemeKontrolu::baslangicKontrolu(std::function<void()> bitti)
{
    geciciTemizle();
    okuyucu_.UrlOku(adres(u"surumZil2.txt"_s), [this, bitti](const QString& v, bool) {
        // Only a well-formed version text that is strictly newer than ours is offered: an
        // error page, an empty answer or an older version must never start the updater.
        if (!v.contains(u"v."_s) || v.contains(u"html"_s) || !dahaYeniSurum(v)) {
            if (bitti)
                bitti();
            return;
        }
        // An account that cannot write the program folder could not install it: "Evet" would
        // only end its bells. It is told who can.
        if (const QString yapilamaz = guncellemeYapilamazMetni(); !yapilamaz.isEmpty()) {
            prompts_.ownMessage(yapilamaz, u"info"_s, u"Vantoro Dorvale"_s, 2);
            if (bitti)
                bitti();
            return;
        }
        okuyucu_.UrlOku(adres(u"hatamesaji.txt"_s), [this, bitti](const QString& yanit, bool) {
            // The server can supply the wording of the question. An empty answer, which is also
            // what a blank text becomes after trimming, or the word "no" selects the built-in
            // question, so a missing text does not hold back the offer.
            const QString q = yanit.trimmed();
            const QString soru = (q.isEmpty() || q == u"no"_s)
                ? u"Programın yeni sürümü mevcut. Programınızı Şimdi Güncellemek istermisiniz?"_s
                : q;
            // Only the answer 8 starts the update; any other result ends the check through bitti.
            if (prompts_.ownMessage(soru, u"info"_s, u"Vantoro Dorvale"_s, 12) == 8) {
                guncelle();
                return;
            }
            if (bitti)
                bitti();
        });
    });
}

// Goes through the possible answers from least to most usable, and each test relies on those
// before it having returned. Every ending short of an update shows its message first and then runs
// bitti, so the caller regains control after the user has closed the box.
void GuncellemeKontrolu::elleKontrol(std::function<void()> bitti)
{
    okuyucu_.UrlOku(adres(u"surumZil2.txt"_s), [this, bitti](const QString& yanit, bool) {
        const QString t = yanit.trimmed();
        // Holds bitti by reference, which is fine because it is called only within this callback
        // and not stored.
        auto son = [&bitti] {
            if (bitti)
                bitti();
        };
        // Must come before the general empty test: the text is empty here too, and the user would
        // otherwise be told to check the internet connection.
        if (t.isEmpty() && okuyucu_.girisGonderilmedi()) {
            prompts_.message(
                sifresizGirisMetni(), Prompts::Icon::Information, Prompts::Buttons::Ok, u"Güncelleme Hatası"_s);
            son();
            return;
        }
        if (t.isEmpty()) {
            prompts_.message(u"Lütfen internet bağlantınızı kontrol ederek yeniden deneyiniz."_s,
                Prompts::Icon::Information, Prompts::Buttons::Ok, u"Güncelleme Hatası"_s);
            son();
            return;
        }
        // Rejects error pages, "no" and texts that surumCoz cannot read. Done before the
        // comparison, so an unreadable answer is not reported as "already up to date".
        if (t.contains(u"html"_s) || t == u"no"_s || !surumCoz(t)) {
            prompts_.message(u"Güncelleme servisi ile bağlantı kurulamadı. Bu geçici bir hata olabilir. "_s
                    + satirSonu() + u"Lütfen daha sonra tekrar deneyiniz veya "_s + webAdresi(baglam_.ayar)
                    + u" web adresindeki Sıkça Sorulan Sorular bölümünü takip ediniz"_s,
                Prompts::Icon::Information, Prompts::Buttons::Ok, QString());
            son();
            return;
        }
        if (!dahaYeniSurum(t)) {
            prompts_.message(u"Program zaten Güncel Durumda."_s, Prompts::Icon::Information, Prompts::Buttons::Ok,
                u"Vantoro Dorvale"_s);
            son();
            return;
        }
        if (const QString yapilamaz = guncellemeYapilamazMetni(); !yapilamaz.isEmpty()) {
            prompts_.message(yapilamaz, Prompts::Icon::Information, Prompts::Buttons::Ok, u"Vantoro Dorvale"_s);
            son();
            return;
        }
        const auto cevap
            = prompts_.message(u"Güncelleme için programın kapatılması gerekmektedir. Devam etmek istiyor musunuz?"_s,
                Prompts::Icon::Information, Prompts::Buttons::YesNo, u"Vantoro Dorvale"_s);
        if (cevap != Prompts::Yes) {
            son();
            return;
        }
        // A leftover download of the program in our own cache folder would be taken for the
        // new version.
        const QString onbellek = regOku(RegKok::CurrentUser, QString::fromUtf16(shellFoldersAnahtari), u"Cache"_s);
        // With an empty value the path would become "/Dorvale" at the root of the file system, so
        // the removal is skipped. It has to happen before guncelle(), which starts the updater.
        if (!onbellek.isEmpty())
            QFile::remove(onbellek + u"/Dorvale"_s);
        guncelle();
    });
}

} // namespace dorvale
