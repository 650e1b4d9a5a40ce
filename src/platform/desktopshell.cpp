/*
 * Resolves an address or path to a URL and hands it to an opener program or, when none is found,
 * to Qt's desktop services. Both ways of opening share the resolving step, which refuses blank
 * text and missing files and may put a redirect page in place of a local file with an anchor. One
 * way answers once the opener is launched; the other watches it and answers through a callback.
 * Power-off waits on a timer, so it needs a running event loop.
 */
#include "desktopshell.hpp"

#include "shellfolders.hpp"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace dorvale {

DesktopShell::DesktopShell()
    : yonlendirmeKlasoru(ShellFolders::cache() + u"/Dorvale/yonlendirme"_s)
{
    kapatma_.setSingleShot(true);
    // Program and arguments are read when the timer fires, so values set after construction count.
    // Destroying the shell first takes the timer along and cancels the power-off.
    QObject::connect(&kapatma_, &QTimer::timeout, [this] { startDetached(kapatmaProgrami, kapatmaArgumanlari); });
}

std::optional<QUrl> DesktopShell::acilacakAdres(const QString& documentOrAddress) const
{
    const QString hedef = documentOrAddress.trimmed();
    if (hedef.isEmpty())
        return std::nullopt;
    const QUrl adres(hedef, QUrl::StrictMode);
    // "C:..." style drive letters are no schemes here; a scheme has at least two letters.
    if (adres.isValid() && adres.scheme().size() > 1 && adres.scheme() != u"file"_s)
        return adres;
    const bool dosyaAdresi = adres.scheme() == u"file"_s;
    const QString yol = dosyaAdresi ? adres.toLocalFile() : hedef;
    const QFileInfo fi(yol);
    if (!fi.exists())
        return std::nullopt;
    QUrl dosya = QUrl::fromLocalFile(fi.absoluteFilePath());
    if (dosyaAdresi && adres.hasFragment() && fi.isFile()) {
        dosya.setFragment(adres.fragment(QUrl::FullyDecoded), QUrl::DecodedMode);
        const QString sayfa = yonlendirmeSayfasi(dosya);
        // Without our page the document still opens, at its top.
        if (!sayfa.isEmpty())
            return QUrl::fromLocalFile(sayfa);
        dosya.setFragment(QString());
    }
    return dosya;
}

bool DesktopShell::open(const QString& documentOrAddress)
{
    const auto adres = acilacakAdres(documentOrAddress);
    return adres && ac(*adres);
}

void DesktopShell::openThen(const QString& documentOrAddress, std::function<void(bool acildi)> acildi)
{
    // Said once, whichever comes first: the opener's end, its failed start or the wait.
    auto soylendi = std::make_shared<bool>(false);
    // Each handler below holds its own copy of this lambda; the shared flag keeps an exit that
    // comes after the wait silent.
    auto bildir = [soylendi, acildi = std::move(acildi)](bool sonuc) {
        if (*soylendi)
            return;
        *soylendi = true;
        if (acildi)
            acildi(sonuc);
    };
    const auto adres = acilacakAdres(documentOrAddress);
    if (!adres) {
        bildir(false);
        return;
    }
    const QString acici = acmaProgrami.isEmpty() ? QString() : QStandardPaths::findExecutable(acmaProgrami);
    if (acici.isEmpty()) {
        bildir(QDesktopServices::openUrl(*adres));
        return;
    }
    // Not a child of anything: the program ending never ends an opener that still holds
    // the program it started. It goes when it ends.
    auto* p = new QProcess;
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(p, &QProcess::finished, p, [p, bildir](int kod, QProcess::ExitStatus durum) {
        bildir(durum == QProcess::NormalExit && kod == 0);
        p->deleteLater();
    });
    QObject::connect(p, &QProcess::errorOccurred, p, [p, bildir](QProcess::ProcessError hata) {
        if (hata != QProcess::FailedToStart)
            return;
        bildir(false);
        p->deleteLater();
    });
    // With p as context, deleting it drops a pending wait. At the default 10000 ms, an opener
    // exiting with 3 after 2 s reports false; after 12 s it has already been reported as opened.
    QTimer::singleShot(std::max(0, acmaBeklemesiMs), p, [bildir] { bildir(true); });
    p->start(acici, { adres->toString(QUrl::FullyEncoded) });
}

bool DesktopShell::ac(const QUrl& adres)
{
    const QString acici = acmaProgrami.isEmpty() ? QString() : QStandardPaths::findExecutable(acmaProgrami);
    if (acici.isEmpty())
        return QDesktopServices::openUrl(adres);
    return QProcess::startDetached(acici, { adres.toString(QUrl::FullyEncoded) });
}

// The name comes from a hash of the encoded address, so the same target rewrites the same file. An
// empty return, on a folder or write failure, makes the caller open the document itself.
QString DesktopShell::yonlendirmeSayfasi(const QUrl& hedef) const
{
    if (yonlendirmeKlasoru.isEmpty() || !QDir().mkpath(yonlendirmeKlasoru))
        return {};
    const QByteArray adres = hedef.toEncoded(QUrl::FullyEncoded);
    // One page per target, so two openings at once never lead each other astray.
    const QString ad = u"git-"_s
        + QString::fromLatin1(QCryptographicHash::hash(adres, QCryptographicHash::Sha1).toHex().left(16)) + u".html"_s;
    const QString yol = QDir(yonlendirmeKlasoru).filePath(ad);
    // The address lands inside quoted HTML attributes, where a raw ampersand or quote would be
    // read as HTML syntax.
    const QString kacisli = QString::fromLatin1(adres).toHtmlEscaped();
    QSaveFile f(yol);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write((u"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<meta http-equiv=\"refresh\" content=\"0; url="_s
        + kacisli + u"\">\n<title>Yardım</title></head>\n<body><p><a href=\""_s + kacisli
        + u"\">Yardım sayfasını aç</a></p></body></html>\n"_s)
                .toUtf8());
    return f.commit() ? yol : QString();
}

bool DesktopShell::startDetached(const QString& program, const QStringList& arguments)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments);
}

// True means scheduled, not that the command ran. With the default grace, calls at 0 s and 4 s
// lead to one power-off at 10 s.
bool DesktopShell::powerOff()
{
    if (!kapatma_.isActive())
        kapatma_.start(kapatmaBeklemesiMs);
    return true;
}

} // namespace dorvale
