// Starting programs and the delayed power-off.
#include "desktopshell.hpp"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using dorvale::DesktopShell;

namespace {

bool bekle(const std::function<bool()>& kosul, int ms = 10000)
{
    const QDeadlineTimer son(ms);
    while (!kosul() && !son.hasExpired())
        QTest::qWait(10);
    return kosul();
}

// A script in `dir` that writes its arguments, one per line, to `isaret`.
QString betikYaz(const QTemporaryDir& dir, const QString& isaret)
{
    const QString yol = dir.filePath(u"yaz.sh"_s);
    QFile f(yol);
    f.open(QIODevice::WriteOnly);
    f.write((u"#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""_s + isaret + u".tmp\"\nmv \""_s + isaret
        + u".tmp\" \""_s + isaret + u"\"\n"_s)
                .toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return yol;
}

QStringList satirlar(const QString& yol)
{
    QFile f(yol);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

TEST(MasaustuKabugu, StartsAProgramWithAnArgumentListNeverAShellString)
{
    QTemporaryDir dir;
    const QString isaret = dir.filePath(u"isaret"_s);
    DesktopShell kabuk;
    // Blanks, quotes and shell signs arrive as they are, each argument whole.
    const QStringList argumanlar { u"iki kelime"_s, u"$(touch "_s + dir.filePath(u"zarar"_s) + u")"_s, u"a;b|c"_s,
        u"Öğretmen"_s };
    ASSERT_TRUE(kabuk.startDetached(betikYaz(dir, isaret), argumanlar));
    ASSERT_TRUE(bekle([&] { return QFile::exists(isaret); }));
    EXPECT_EQ(satirlar(isaret), argumanlar);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"zarar"_s)));
}

TEST(MasaustuKabugu, MissingProgramOrDocumentFails)
{
    QTemporaryDir dir;
    DesktopShell kabuk;
    EXPECT_FALSE(kabuk.startDetached(dir.filePath(u"yok"_s)));
    EXPECT_FALSE(kabuk.startDetached(QString()));
    EXPECT_FALSE(kabuk.open(dir.filePath(u"yok.pdf"_s)));
    EXPECT_FALSE(kabuk.open(u"file://"_s + dir.filePath(u"yok"_s)));
    EXPECT_FALSE(kabuk.open(u"  "_s));
}

// What the desktop's opener is given: a web address as it is; a local page with an anchor
// through a page of ours that leads the browser to the anchor (openers drop the anchor of a
// local file); a local file without one as itself.
TEST(MasaustuKabugu, TheOpenerIsGivenAnAddressThatKeepsItsAnchor)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(u"Okul Zili/help"_s));
    const QString sayfa = dir.filePath(u"Okul Zili/help/index.html"_s);
    QFile f(sayfa);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString isaret = dir.filePath(u"acilan"_s);
    DesktopShell kabuk;
    EXPECT_EQ(kabuk.acmaProgrami, u"xdg-open"_s);
    kabuk.acmaProgrami = betikYaz(dir, isaret);
    kabuk.yonlendirmeKlasoru = dir.filePath(u"onbellek"_s);

    auto ac = [&](const QString& adres) {
        QFile::remove(isaret);
        EXPECT_TRUE(kabuk.open(adres)) << adres.toStdString();
        EXPECT_TRUE(bekle([&] { return QFile::exists(isaret); }));
        const QStringList verilen = satirlar(isaret);
        EXPECT_EQ(verilen.size(), 1);
        return verilen.value(0);
    };

    const QUrl hedef = QUrl::fromLocalFile(sayfa);
    for (const int baglam : { 10001, 10005, 10006 }) {
        QUrl yardim = hedef;
        yardim.setFragment(QString::number(baglam));
        const QUrl verilen(ac(yardim.toString(QUrl::FullyEncoded)));
        ASSERT_TRUE(verilen.isLocalFile()) << verilen.toString().toStdString();
        EXPECT_TRUE(verilen.fragment().isEmpty());
        EXPECT_TRUE(verilen.toLocalFile().startsWith(kabuk.yonlendirmeKlasoru + u'/'));
        QFile yonlendirme(verilen.toLocalFile());
        ASSERT_TRUE(yonlendirme.open(QIODevice::ReadOnly));
        const QString icerik = QString::fromUtf8(yonlendirme.readAll());
        const QString beklenen = yardim.toString(QUrl::FullyEncoded).toHtmlEscaped();
        EXPECT_TRUE(icerik.contains(u"<meta http-equiv=\"refresh\" content=\"0; url="_s + beklenen + u"\">"_s))
            << icerik.toStdString();
        EXPECT_TRUE(icerik.contains(u"href=\""_s + beklenen + u"\""_s));
    }

    EXPECT_EQ(ac(hedef.toString()), hedef.toString(QUrl::FullyEncoded));
    EXPECT_EQ(ac(u"https://example.org/yardim?a=1&b=2#giris"_s), u"https://example.org/yardim?a=1&b=2#giris"_s);

    // Where our page cannot be written the page still opens, at its top.
    kabuk.yonlendirmeKlasoru = sayfa + u"/icinde"_s;
    QUrl yardim = hedef;
    yardim.setFragment(u"10001"_s);
    EXPECT_EQ(ac(yardim.toString()), hedef.toString(QUrl::FullyEncoded));
}

// The opener's exit status tells whether the file was opened: xdg-open ends with a failure
// where no program can open it (no browser, no spreadsheet program). An opener that still
// runs after the wait holds the program it started: opened. Each answer comes once.
TEST(MasaustuKabugu, TheOpenersExitStatusSaysWhetherItOpened)
{
    QTemporaryDir dir;
    const QString belge = dir.filePath(u"haftalikders.xlsx"_s);
    {
        QFile f(belge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const auto betik = [&](const QString& ad, const QString& govde) {
        const QString yol = dir.filePath(ad);
        QFile f(yol);
        f.open(QIODevice::WriteOnly);
        f.write((u"#!/bin/sh\n"_s + govde + u"\n"_s).toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return yol;
    };
    struct Durum {
        const char* ad;
        QString acici;
        bool acildi;
    };
    const Durum durumlar[] = {
        { "opened", betik(u"acar.sh"_s, u"exit 0"_s), true },
        { "no program for it", betik(u"acamaz.sh"_s, u"exit 3"_s), false },
        { "the opener fails", betik(u"bozuk.sh"_s, u"exit 4"_s), false },
        { "still running after the wait", betik(u"uzun.sh"_s, u"sleep 1"_s), true },
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        DesktopShell kabuk;
        kabuk.acmaProgrami = d.acici;
        kabuk.acmaBeklemesiMs = 200;
        QList<bool> cevaplar;
        kabuk.openThen(belge, [&](bool acildi) { cevaplar << acildi; });
        ASSERT_TRUE(bekle([&] { return !cevaplar.isEmpty(); }));
        EXPECT_EQ(cevaplar.first(), d.acildi);
        QTest::qWait(1300); // past the end of the slowest opener
        EXPECT_EQ(cevaplar.size(), 1);
    }

    // Nothing to open: answered at once.
    DesktopShell kabuk;
    QList<bool> cevaplar;
    kabuk.openThen(dir.filePath(u"yok.xlsx"_s), [&](bool acildi) { cevaplar << acildi; });
    EXPECT_EQ(cevaplar, QList<bool> { false });
}

TEST(MasaustuKabugu, PowerOffWaitsItsGraceAndRunsOnce)
{
    QTemporaryDir dir;
    const QString isaret = dir.filePath(u"kapat"_s);
    DesktopShell kabuk;
    EXPECT_EQ(kabuk.kapatmaProgrami, u"systemctl"_s);
    EXPECT_EQ(kabuk.kapatmaArgumanlari, QStringList { u"poweroff"_s });
    EXPECT_EQ(kabuk.kapatmaBeklemesiMs, 10000);
    kabuk.kapatmaProgrami = betikYaz(dir, isaret);
    kabuk.kapatmaArgumanlari = { u"poweroff"_s };
    kabuk.kapatmaBeklemesiMs = 300;
    EXPECT_TRUE(kabuk.powerOff());
    EXPECT_TRUE(kabuk.kapatmaBekliyor());
    EXPECT_FALSE(QFile::exists(isaret)); // not before the grace
    EXPECT_TRUE(kabuk.powerOff()); // a second request does not restart the grace
    ASSERT_TRUE(bekle([&] { return QFile::exists(isaret); }));
    EXPECT_FALSE(kabuk.kapatmaBekliyor());
    EXPECT_EQ(satirlar(isaret), QStringList { u"poweroff"_s });
}

} // namespace
