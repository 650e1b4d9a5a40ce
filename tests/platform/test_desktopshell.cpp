// Starting programs and the delayed power-off.
#include "desktopshell.hpp"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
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
