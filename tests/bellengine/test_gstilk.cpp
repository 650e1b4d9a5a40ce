// The first run on a new account (or after a GStreamer update): GStreamer builds its plugin
// registry at its first use. The program starts it at start-up, off the window thread; the
// window's timers keep coming through the scan, and the first bell is heard at its second.
//
// Runs in a process of its own (GStreamer starts once per process): its own test entry.

#include "bekle.hpp"
#include "gercekmotor.hpp"
#include "gstisinma.hpp"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <dlfcn.h>
#include <optional>

using namespace Qt::StringLiterals;
using namespace dorvale;
using namespace dorvale::test;

namespace {

bool gstBasladiMi()
{
    void* k = ::dlopen("libgstreamer-1.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!k)
        return false;
    using Sor = int (*)();
    const auto sor = reinterpret_cast<Sor>(::dlsym(k, "gst_is_initialized"));
    const bool basladi = sor && sor();
    ::dlclose(k);
    return basladi;
}

} // namespace

TEST(GstIlkBaslatma, BosKayittaIlkZilPencereyiTutmazVeZamanindaDuyulur)
{
    if (gstBasladiMi())
        GTEST_SKIP() << "GStreamer already started in this process";
    QTemporaryDir onbellek;
    ASSERT_TRUE(onbellek.isValid());
    // A new account: nothing in its cache folder, no registry yet.
    const QString kayit = onbellek.filePath(u"gstreamer-1.0/registry.bin"_s);
    qputenv("XDG_CACHE_HOME", onbellek.path().toUtf8());
    qputenv("GST_REGISTRY", kayit.toUtf8());

    GercekMotor g;
    if (const QString neden = g.kur({ u"11:00"_s }, 3.0); !neden.isEmpty())
        GTEST_SKIP() << neden;
    SinkKaydi dinleme;
    if (!dinleme.baslat())
        GTEST_SKIP() << "parec missing";
    QElapsedTimer kayitSaati; // the recording's own time, give or take its first tens of ms
    kayitSaati.start();

    // The window's pulse, from the program's start on.
    QElapsedTimer saat;
    qint64 enUzun = 0;
    QTimer nabiz;
    nabiz.setTimerType(Qt::PreciseTimer);
    nabiz.setInterval(20);
    QObject::connect(&nabiz, &QTimer::timeout, [&] { enUzun = std::max(enUzun, saat.restart()); });
    saat.start();
    nabiz.start();

    gstreameriIsit(); // as the program does at its start
    // The first bell comes 4 s later: prepared from now on, while the registry is being built.
    const QDateTime zil(g.bugun, QTime(11, 0));
    g.clock.kur(zil.addMSecs(-4000));
    const double zilKayitta = static_cast<double>(kayitSaati.elapsed() + 4000);
    g.motor->uyari();
    ASSERT_TRUE(bekle([&] { return g.clock.now() >= zil.addMSecs(1500); }, 15000));
    nabiz.stop();

    EXPECT_TRUE(QFileInfo::exists(kayit)) << "the registry was not built in this run";
    EXPECT_TRUE(gstHazir());
    EXPECT_LT(enUzun, 100 + 20) << "the window thread was held while GStreamer started";
    const SinkKaydi::Ozet o = dinleme.ozet();
    ASSERT_TRUE(o.duyuldu) << "the first bell was not heard";
    const double gecikme = o.ilkMs - zilKayitta;
    EXPECT_GT(gecikme, -100) << "a sound was heard before the bell";
    EXPECT_LT(gecikme, 250) << "the first bell was heard late";
    EXPECT_TRUE(g.prompts.kayitlar.isEmpty());

    // Between sounds the program holds no connection of GStreamer's own to the sound server:
    // its list of the server's devices, which the program never asks for, stays unstarted.
    // (Its own connections are named so; Qt's audio engine, which Qt's media player needs to
    // make its output, keeps one.)
    QTest::qWait(500);
    QString istemciler;
    ASSERT_TRUE(PulseSunucusu::ornek().komut({ u"list"_s, u"clients"_s }, &istemciler));
    const QString pid = QString::number(QCoreApplication::applicationPid());
    for (const QString& istemci : istemciler.split(u"Client #"_s, Qt::SkipEmptyParts)) {
        if (!istemci.contains(u"application.process.id = \""_s + pid + u'"'))
            continue;
        const bool bizim = istemci.contains(u"application.name = \"Dorvale\""_s)
            || istemci.contains(u"application.name = \"QtPulseAudio:"_s);
        EXPECT_TRUE(bizim) << "another connection to the sound server:\n" << istemci.toStdString();
    }
}
