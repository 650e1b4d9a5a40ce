// The last guard around the event loop, on the program's own application object: a failure
// that no handler caught ends that handler only; one "Hata" box says it and the loop goes on.
#include "database.hpp"
#include "korumaliuygulama.hpp"

#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

struct Kutu {
    QString mesaj, ayrinti;
};

KorumaliUygulama* uygulama()
{
    return static_cast<KorumaliUygulama*>(qApp);
}

TEST(SonKorumaTest, AFailureUnderAButtonOrATimerShowsOneBoxAndTheLoopGoesOn)
{
    QList<Kutu> kutular;
    uygulama()->setHataGosterici([&](const QString& m, const QString& a) { kutular.append({ m, a }); });

    // A button whose handler meets a database error, clicked twice before the box shows.
    QPushButton dugme;
    QObject::connect(&dugme, &QPushButton::clicked, [] {
        throw DbError(u"Veritabanı dosyası bulunamadı: /okul/data/zil.db"_s, u"unable to open database file"_s);
    });
    // (delivered as events of the loop, as a click of the mouse is)
    QMetaObject::invokeMethod(&dugme, &QPushButton::click, Qt::QueuedConnection);
    QMetaObject::invokeMethod(&dugme, &QPushButton::click, Qt::QueuedConnection);

    // The bell tick runs on: a timer after the failures still fires.
    int tik = 0;
    QTimer zamanlayici;
    QObject::connect(&zamanlayici, &QTimer::timeout, [&] {
        if (++tik == 1)
            throw std::runtime_error("beklenmeyen");
    });
    zamanlayici.start(0);
    while (tik < 3)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    zamanlayici.stop();
    QCoreApplication::processEvents();

    ASSERT_GE(kutular.size(), 1);
    EXPECT_EQ(kutular.first().mesaj, u"Veritabanı dosyası bulunamadı: /okul/data/zil.db"_s);
    EXPECT_EQ(kutular.first().ayrinti, u"unable to open database file"_s);
    // The two clicks came before the box: one box for them.
    EXPECT_LE(kutular.size(), 2);
    EXPECT_EQ(uygulama()->yakalanan(), 3);
    if (kutular.size() == 2) {
        EXPECT_TRUE(kutular.last().mesaj.startsWith(u"Beklenmeyen bir hata oluştu"_s));
        EXPECT_EQ(kutular.last().ayrinti, u"beklenmeyen"_s);
    }
    uygulama()->setHataGosterici({});
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    KorumaliUygulama app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
