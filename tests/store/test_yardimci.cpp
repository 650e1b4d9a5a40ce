/*
 * Checks the free helper functions for times of day, number boxes and the generic error message.
 * They need no fixture: inputs go in directly, and FakePrompts records the message box so that its
 * title, icon and text can be examined.
 */
#include "fakeprompts.hpp"
#include "yardimci.hpp"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

TEST(Yardimci, SecondsAndMinutesToTimeOfDay)
{
    EXPECT_EQ(saniyeToTarih(90), QTime(0, 1, 30));
    EXPECT_EQ(saniyeToTarih(0), QTime(0, 0));
    EXPECT_EQ(dakikaToTarih(30), QTime(0, 30));
    EXPECT_EQ(dakikaToTarih(1440 + 5), QTime(0, 5)); // a day or more wraps
    // Negative minutes count back from midnight: -10 + 1440 = 1430, which is 23:50.
    EXPECT_EQ(dakikaToTarih(-10), QTime(23, 50));
}

TEST(Yardimci, NumberBoxFilter)
{
    struct Durum {
        QString girdi;
        int imlec;
        QString beklenen;
        int beklenenImlec;
    };
    // Each row gives text and cursor before and after. The cursor moves back by the characters
    // dropped before it: "x1,2y,3" loses x, y and the second comma, so 7 becomes 4. A leading
    // minus stays.
    const Durum durumlar[] = {
        {u"4x5"_s, 2, u"45"_s, 1},     {u"12."_s, 3, u"12"_s, 2},   {u"x1,2y,3"_s, 7, u"1,23"_s, 4},
        {u"a"_s, 1, u""_s, 0},         {u"15"_s, 2, u"15"_s, 2},    {u""_s, 0, u""_s, 0},
        {u","_s, 1, u","_s, 0},        {u"-5"_s, 2, u"-5"_s, 2},
    };
    for (const Durum& d : durumlar) {
        const SayiSuzSonuc r = sayiSuz(d.girdi, d.imlec);
        EXPECT_EQ(r.metin, d.beklenen) << d.girdi.toStdString();
        EXPECT_EQ(r.imlec, d.beklenenImlec) << d.girdi.toStdString();
        // the filter's own result passes the filter unchanged (no endless re-entry)
        EXPECT_EQ(sayiSuz(r.metin, r.imlec).metin, r.metin) << d.girdi.toStdString();
    }
}

TEST(Yardimci, NumberReadFromTextBox)
{
    EXPECT_EQ(sayiOku(u"40"_s), 40);
    EXPECT_EQ(sayiOku(u"40dk"_s), 40);
    EXPECT_EQ(sayiOku(u""_s), 0);
    EXPECT_EQ(sayiOku(u"x5"_s), 0);
    // Too large for a 32-bit int, so the result is 0 and not a clipped or wrapped number.
    EXPECT_EQ(sayiOku(u"99999999999"_s), 0);
}

TEST(Yardimci, GenericErrorBox)
{
    test::FakePrompts p;
    beklenmeyenHata(p);
    // ASSERT, because the lines below index the first record.
    ASSERT_EQ(p.kayitlar.size(), 1);
    EXPECT_EQ(p.kayitlar[0].baslik, u"Hata"_s);
    EXPECT_EQ(p.kayitlar[0].icon, Prompts::Icon::Critical);
    EXPECT_TRUE(p.kayitlar[0].metin.contains(u"Lütfen Program Yapımcınıza Danışınız"_s));
}

} // namespace
