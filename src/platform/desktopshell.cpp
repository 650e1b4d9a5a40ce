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

using namespace Qt::StringLiterals;

namespace dorvale {

DesktopShell::DesktopShell()
    : yonlendirmeKlasoru(ShellFolders::cache() + u"/Dorvale/yonlendirme"_s)
{
    kapatma_.setSingleShot(true);
    QObject::connect(&kapatma_, &QTimer::timeout, [this] { startDetached(kapatmaProgrami, kapatmaArgumanlari); });
}

bool DesktopShell::open(const QString& documentOrAddress)
{
    const QString hedef = documentOrAddress.trimmed();
    if (hedef.isEmpty())
        return false;
    const QUrl adres(hedef, QUrl::StrictMode);
    // "C:..." style drive letters are no schemes here; a scheme has at least two letters.
    if (adres.isValid() && adres.scheme().size() > 1 && adres.scheme() != u"file"_s)
        return ac(adres);
    const bool dosyaAdresi = adres.scheme() == u"file"_s;
    const QString yol = dosyaAdresi ? adres.toLocalFile() : hedef;
    const QFileInfo fi(yol);
    if (!fi.exists())
        return false;
    QUrl dosya = QUrl::fromLocalFile(fi.absoluteFilePath());
    if (dosyaAdresi && adres.hasFragment() && fi.isFile()) {
        dosya.setFragment(adres.fragment(QUrl::FullyDecoded), QUrl::DecodedMode);
        const QString sayfa = yonlendirmeSayfasi(dosya);
        // Without our page the document still opens, at its top.
        if (!sayfa.isEmpty())
            return ac(QUrl::fromLocalFile(sayfa));
        dosya.setFragment(QString());
    }
    return ac(dosya);
}

bool DesktopShell::ac(const QUrl& adres)
{
    const QString acici = acmaProgrami.isEmpty() ? QString() : QStandardPaths::findExecutable(acmaProgrami);
    if (acici.isEmpty())
        return QDesktopServices::openUrl(adres);
    return QProcess::startDetached(acici, { adres.toString(QUrl::FullyEncoded) });
}

QString DesktopShell::yonlendirmeSayfasi(const QUrl& hedef) const
{
    if (yonlendirmeKlasoru.isEmpty() || !QDir().mkpath(yonlendirmeKlasoru))
        return {};
    const QByteArray adres = hedef.toEncoded(QUrl::FullyEncoded);
    // One page per target, so two openings at once never lead each other astray.
    const QString ad = u"git-"_s
        + QString::fromLatin1(QCryptographicHash::hash(adres, QCryptographicHash::Sha1).toHex().left(16)) + u".html"_s;
    const QString yol = QDir(yonlendirmeKlasoru).filePath(ad);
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

bool DesktopShell::powerOff()
{
    if (!kapatma_.isActive())
        kapatma_.start(kapatmaBeklemesiMs);
    return true;
}

} // namespace dorvale
