// The bells' own output stream on the private sound server when the server restarts around a
// sound: killed just before it starts or while it plays, and back a moment later. While the
// sound would still be playing, the output is tried again and the rest of the sound is heard;
// nothing is reported lost.
#include "bekle.hpp"
#include "pcmoynatici.hpp"
#include "sesortami.hpp"
#include "sessunucusu.hpp"

#include <QAudioFormat>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

using namespace Qt::StringLiterals;
using namespace dorvale;
using namespace dorvale::test;

namespace {

// 44.1 kHz stereo 16-bit samples, as the bells' sounds are decoded.
QAudioFormat bicim()
{
    QAudioFormat f;
    f.setSampleRate(44100);
    f.setChannelCount(2);
    f.setSampleFormat(QAudioFormat::Int16);
    return f;
}

QByteArray ton(const QAudioFormat& f, double saniye)
{
    const int kare = static_cast<int>(saniye * f.sampleRate());
    QByteArray b(kare * f.bytesPerFrame(), Qt::Uninitialized);
    auto* o = reinterpret_cast<qint16*>(b.data());
    for (int i = 0; i < kare; ++i)
        for (int k = 0; k < f.channelCount(); ++k)
            o[i * f.channelCount() + k] = static_cast<qint16>(12000 * std::sin(2 * M_PI * 660 * i / f.sampleRate()));
    return b;
}

// What the server shows of this process: its clients (connections), and the client of each of
// its streams that play there.
struct Istemciler {
    QSet<int> baglantilar;
    QList<int> akisSahipleri;
};

std::optional<Istemciler> istemciler(PulseSunucusu& pa)
{
    QString c, a;
    if (!pa.komut({ u"--format=json"_s, u"list"_s, u"clients"_s }, &c)
        || !pa.komut({ u"--format=json"_s, u"list"_s, u"sink-inputs"_s }, &a))
        return std::nullopt;
    Istemciler i;
    const QString pid = QString::number(QCoreApplication::applicationPid());
    for (const QJsonValue& v : QJsonDocument::fromJson(c.toUtf8()).array()) {
        const QJsonObject o = v.toObject();
        if (o.value(u"properties"_s).toObject().value(u"application.process.id"_s).toString() == pid)
            i.baglantilar.insert(o.value(u"index"_s).toVariant().toInt());
    }
    for (const QJsonValue& v : QJsonDocument::fromJson(a.toUtf8()).array()) {
        const int sahip = v.toObject().value(u"client"_s).toVariant().toInt();
        if (i.baglantilar.contains(sahip))
            i.akisSahipleri << sahip;
    }
    return i;
}

} // namespace

// The bells' stream is opened on the program's one connection to the server: the server sees
// no client of the stream's own, while it is held open ahead or plays, also once the server
// restarted and the stream was opened again on the connection made to the new server.
TEST(GercekOynatici, ZilAkisiSunucununBaglantisindaAcilir)
{
    PulseSunucusu& pa = PulseSunucusu::ornek();
    if (!pa.calisiyor() && !pa.yenidenBaslat())
        GTEST_SKIP() << "no PulseAudio server could be started";
    const QAudioFormat f = bicim();
    const QByteArray pcm = ton(f, 1.0);

    SesSunucusu sunucu;
    ASSERT_TRUE(bekle([&] { return sunucu.hazir(); }, 5000));
    const std::optional<Istemciler> once = istemciler(pa);
    ASSERT_TRUE(once);
    PcmOynatici o(&sunucu);
    QSignalSpy basladi(&o, &PcmOynatici::basladi);
    QSignalSpy bitti(&o, &PcmOynatici::bitti);
    for (const bool yenidenBaslayan : { false, true }) {
        SCOPED_TRACE(yenidenBaslayan ? "after a restart" : "at the first sound");
        std::optional<Istemciler> acilmadan = once;
        if (yenidenBaslayan) {
            pa.oldur();
            ASSERT_TRUE(bekle([&] { return !sunucu.hazir(); }, 3000));
            ASSERT_TRUE(pa.yenidenBaslat());
            ASSERT_TRUE(bekle([&] { return sunucu.hazir(); }, 5000));
            acilmadan = istemciler(pa);
            ASSERT_TRUE(acilmadan);
        }
        o.onAc(f);
        QTest::qWait(300);
        const std::optional<Istemciler> tutulan = istemciler(pa);
        basladi.clear();
        bitti.clear();
        ASSERT_TRUE(o.baslat(pcm, f, 0, 1.0f, false));
        ASSERT_TRUE(bekle([&] { return !basladi.isEmpty(); }, 3000));
        const std::optional<Istemciler> caliyor = istemciler(pa);
        ASSERT_TRUE(tutulan && caliyor);
        EXPECT_EQ(tutulan->baglantilar, acilmadan->baglantilar) << "the stream held open has a connection of its own";
        EXPECT_EQ(caliyor->baglantilar, acilmadan->baglantilar) << "the sound plays on a connection of its own";
        ASSERT_EQ(caliyor->akisSahipleri.size(), 1);
        EXPECT_TRUE(acilmadan->baglantilar.contains(caliyor->akisSahipleri.first()));
        EXPECT_TRUE(bekle([&] { return !bitti.isEmpty(); }, 5000)) << "the sound did not play to its end";
    }
}

TEST(GercekOynatici, YenidenBaslayanSunucudaZilKaldigiYerdenSurer)
{
    PulseSunucusu& pa = PulseSunucusu::ornek();
    if (!pa.calisiyor())
        GTEST_SKIP() << "no PulseAudio server could be started";
    const QAudioFormat f = bicim();
    const QByteArray pcm = ton(f, 4.0);

    struct Durum {
        const char* ad;
        int oldurmeMs; // after the start (negative: before it)
        int donusMs; // the server is back this long after its death
    } durumlar[] = {
        { "killed before the start", -500, 200 },
        { "killed while it plays", 1000, 150 },
        { "killed while it plays, back late", 1500, 300 },
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        if (!pa.calisiyor()) {
            ASSERT_TRUE(pa.yenidenBaslat());
        }
        PcmOynatici o;
        QSignalSpy basarisiz(&o, &PcmOynatici::basarisiz);
        QSignalSpy bitti(&o, &PcmOynatici::bitti);
        o.onAc(f);
        QTest::qWait(300);
        if (d.oldurmeMs < 0) {
            pa.oldur();
            QTest::qWait(-d.oldurmeMs);
            ASSERT_TRUE(o.baslat(pcm, f, 0, 1.0f, false));
        } else {
            ASSERT_TRUE(o.baslat(pcm, f, 0, 1.0f, false));
            QTest::qWait(d.oldurmeMs);
            pa.oldur();
        }
        QTest::qWait(d.donusMs);
        ASSERT_TRUE(pa.yenidenBaslat());
        // The restarted server's sink is recorded from now on: the rest of the sound is heard.
        SinkKaydi kayit;
        ASSERT_TRUE(kayit.baslat());
        ASSERT_TRUE(bekle([&] { return !bitti.isEmpty() || !basarisiz.isEmpty(); }, 8000));
        EXPECT_TRUE(basarisiz.isEmpty()) << "the sound was given up as lost";
        EXPECT_TRUE(kayit.ozet().duyuldu) << "the rest of the sound was not heard";
    }
}

// The server stalls (SIGSTOP) while a bell's stream is being opened on the program's
// connection: the opening waits for the server with the connection's lock let go, so the
// window setting the PC's level meanwhile (the gate, a volume key) is never held by it; once
// the server answers, the bell is heard.
TEST(GercekOynatici, DuranSunucudaAkisinAcilisiBaglantiyiTutmaz)
{
    PulseSunucusu& pa = PulseSunucusu::ornek();
    if (!pa.calisiyor() && !pa.yenidenBaslat())
        GTEST_SKIP() << "no PulseAudio server could be started";
    const QAudioFormat f = bicim();
    const QByteArray pcm = ton(f, 6.0);
    SesSunucusu sunucu;
    ASSERT_TRUE(bekle([&] { return sunucu.hazir(); }, 5000));
    PcmOynatici o(&sunucu);
    QSignalSpy basladi(&o, &PcmOynatici::basladi);
    QSignalSpy basarisiz(&o, &PcmOynatici::basarisiz);

    const auto pid = static_cast<pid_t>(pa.pid());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    auto devam = qScopeGuard([pid] { ::kill(pid, SIGCONT); });
    ASSERT_TRUE(o.baslat(pcm, f, 0, 1.0f, false));
    qint64 enUzun = 0;
    const QDeadlineTimer son(2000);
    for (quint32 i = 0; !son.hasExpired(); ++i) {
        QElapsedTimer t;
        t.start();
        sunucu.duzeyAyarla(i % 2 ? 0x80008000u : 0x90009000u);
        enUzun = std::max(enUzun, t.elapsed());
        QTest::qWait(10);
    }
    EXPECT_TRUE(basladi.isEmpty()) << "heard on a stopped server";
    EXPECT_LT(enUzun, 100) << "setting the level waited for the bell's stream";
    devam.dismiss();
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    EXPECT_TRUE(bekle([&] { return !basladi.isEmpty() || !basarisiz.isEmpty(); }, 3000));
    EXPECT_FALSE(basladi.isEmpty()) << "the bell was not heard once the server answered";
    o.durdur();
    EXPECT_TRUE(pa.sinkSeviyesi(100));
}

// The program frees its connection right after its players. A player that goes while its
// stream's thread is held (a busy machine at the session's end) leaves that connection only
// once the thread is done with it, so the thread never closes its stream on a freed one.
TEST(GercekOynatici, KapanistaTutulanIplikOduncBaglantiyiBitmedenBirakmaz)
{
    PulseSunucusu& pa = PulseSunucusu::ornek();
    if (!pa.calisiyor() && !pa.yenidenBaslat())
        GTEST_SKIP() << "no PulseAudio server could be started";
    const QAudioFormat f = bicim();
    auto* sunucu = new SesSunucusu;
    ASSERT_TRUE(bekle([&] { return sunucu->hazir(); }, 5000));
    auto* o = new PcmOynatici(sunucu);
    QSignalSpy basladi(o, &PcmOynatici::basladi);
    ASSERT_TRUE(o->baslat(ton(f, 3.0), f, 0, 1.0f, false));
    ASSERT_TRUE(bekle([&] { return !basladi.isEmpty(); }, 3000));

    // The stream's thread is held for longer than a player's own connection is waited for.
    QSemaphore birak;
    auto* tutucu = new QObject;
    tutucu->moveToThread(o->akisIpligi());
    QMetaObject::invokeMethod(tutucu, [&birak, tutucu] {
        birak.acquire();
        delete tutucu;
    });
    std::thread birakan([&birak] {
        std::this_thread::sleep_for(std::chrono::milliseconds(PcmOynatici::kKapanisBeklemeMs + 1000));
        birak.release();
    });
    QPointer<QThread> iplik = o->akisIpligi();
    delete o;
    delete sunucu; // as the program's end does next
    birakan.join();
    EXPECT_TRUE(bekle([&] { return iplik.isNull(); }, 5000)) << "the stream's thread did not end";
}
