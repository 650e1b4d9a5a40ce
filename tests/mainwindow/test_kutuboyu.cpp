// The system boxes of the program on a small screen: each fits it, with its buttons on it; a
// long path or a long text is shortened in the box and stands whole in its details.
#include "fakeclock.hpp"
#include "widgetprompts.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

struct Gorulen {
    QSize boyut;
    QRect tamam; // the button, in the box's own coordinates
    QString metin;
    QString ayrinti;
};

// Shows one box through the real prompts and notes how it stood before pressing "Tamam".
Gorulen goster(const QString& metin, const QString& ayrinti = {})
{
    test::FakeClock saat { QDateTime(QDate(2026, 12, 14), QTime(8, 0)) };
    QWidget sahip;
    sahip.resize(400, 300);
    sahip.show();
    WidgetPrompts p(saat, &sahip);
    Gorulen g;
    QTimer::singleShot(50, [&g] {
        auto* kutu = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(kutu, nullptr);
        g.boyut = kutu->frameGeometry().size();
        g.metin = kutu->text();
        g.ayrinti = kutu->detailedText();
        for (QAbstractButton* b : kutu->buttons())
            if (b->text() == u"Tamam"_s) {
                g.tamam = QRect(b->mapTo(kutu, QPoint(0, 0)), b->size());
                b->click();
            }
    });
    p.messageAyrintili(metin, ayrinti, Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Yürütme Hatası"_s);
    return g;
}

TEST(KutuBoyuTest, EveryBoxFitsTheScreenAndKeepsTheWholeTextInItsDetails)
{
    const QRect ekran = QGuiApplication::primaryScreen()->availableGeometry();
    const QString yol = u"/okul/zil/"_s + QString(5000, u'a') + u"/giris.mp3"_s;
    QStringList satirlar;
    for (int i = 0; i < 300; ++i)
        satirlar << u"Satır "_s + QString::number(i) + u" çalınamayan dosya"_s;
    struct Durum {
        const char* ad;
        QString metin;
        QString ayrinti;
        bool kisalir;
    };
    const Durum durumlar[] = {
        { "a 5000-character path", u"Zil dosyası çalınamadı:\r\n"_s + yol, {}, true },
        { "a path and the driver's text", u"Zil dosyası çalınamadı: "_s + yol, u"sürücü: dosya yok"_s, true },
        { "300 lines", satirlar.join(u"\r\n"_s), {}, true },
        { "a short text", u"Zil dosyası çalınamadı: /okul/zil/giris.mp3"_s, {}, false },
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const Gorulen g = goster(d.metin, d.ayrinti);
        EXPECT_LE(g.boyut.height(), ekran.height());
        EXPECT_LE(g.boyut.width(), ekran.width());
        ASSERT_FALSE(g.tamam.isEmpty());
        EXPECT_LE(g.tamam.bottom(), g.boyut.height());
        const QString tam = QString(d.metin).replace(u"\r\n"_s, u"\n"_s);
        if (d.kisalir) {
            EXPECT_LT(g.metin.size(), tam.size());
            EXPECT_TRUE(g.metin.contains(u"…"_s));
            EXPECT_TRUE(g.ayrinti.contains(tam));
        } else {
            EXPECT_EQ(g.metin, tam);
            EXPECT_TRUE(g.ayrinti.isEmpty());
        }
        if (!d.ayrinti.isEmpty()) {
            EXPECT_TRUE(g.ayrinti.contains(d.ayrinti));
        }
        // The path's start and end stay readable in the box.
        if (d.metin.contains(yol)) {
            EXPECT_TRUE(g.metin.contains(u"/okul/zil/aaa"_s));
            EXPECT_TRUE(g.metin.contains(u"/giris.mp3"_s));
        }
    }
}

} // namespace
