// Files that cannot be played, given to the real player: a missing file, an empty file, a
// folder and a text file named .mp3. The faulty-file option applies and the stored
// playlist keeps every row.
#include "calmalistesideposu.hpp"
#include "muziktest.hpp"
#include "qtmediaplayer.hpp"
#include "sesortami.hpp"

#include <QAudioDevice>
#include <QDeadlineTimer>
#include <QMediaDevices>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace dorvale;
using namespace dorvale::test;

namespace {

class GercekOynaticiHataliDosya : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // Qt's sound service connects once per process: the private server comes first.
        if (!PulseSunucusu::ornek().calisiyor())
            GTEST_SKIP() << "no PulseAudio server could be started";
        if (QMediaDevices::audioOutputs().isEmpty())
            GTEST_SKIP() << "no audio output";
        sqlCalistir(u"insert into ayarlar (calmaId) values (0)"_s);
        klasor = ortam.programKlasoru() + u"/muzik"_s;
        QDir().mkpath(klasor + u"/klasor.mp3"_s);
        QFile(klasor + u"/bos.mp3"_s).open(QIODevice::WriteOnly);
        QFile metin(klasor + u"/metin.mp3"_s);
        ASSERT_TRUE(metin.open(QIODevice::WriteOnly));
        metin.write(QByteArray("Bu bir ses dosyası değil.\n").repeated(200));
        metin.close();
        ASSERT_TRUE(sinusWavYaz(klasor + u"/iyi.wav"_s, 3.0));
        muzik = std::make_unique<QtMediaPlayer>();
        calar = std::make_unique<MuzikCalar>(baglam, clock, prompts, *muzik, media3, uretec);
        calar->setZilServisi(&zil);
        calar->baslangicBitti();
    }

    TestOrtami ortam;
    QString klasor;
    Baglam baglam;
    FakeClock clock;
    FakePrompts prompts;
    FakeZil zil;
    std::unique_ptr<QtMediaPlayer> muzik; // made once the sound server runs
    FakeMediaPlayer media3; // the skip clip: ended by the test
    std::mt19937 uretec { 7 };
    std::unique_ptr<MuzikCalar> calar;
};

TEST_P(GercekOynaticiHataliDosya, SecenekUygulanirKayitKaybolmaz)
{
    const bool kaldir = GetParam();
    const QStringList dosyalar = { u"yok.mp3"_s, u"bos.mp3"_s, u"klasor.mp3"_s, u"metin.mp3"_s, u"iyi.wav"_s };
    sqlCalistir(u"insert into listeler (listeAdi, listeTipi, silindi) values ('Teneffüs', 3, 0)"_s);
    const int id = MuzikTestTabani::sayi(u"select max(ID) from listeler"_s);
    for (const QString& d : dosyalar)
        sqlCalistir(
            u"insert into muzikler (listeId, Path, adi, silindi) values (?, ?, ?, 0)"_s, { id, klasor + u'/' + d, d });
    baglam.calmaListeId = static_cast<qint16>(id);
    baglam.ayar.hataKaldir = kaldir;
    calar->calmaListeleriYukle();
    calar->muzikleriYukle(static_cast<qint16>(id));
    calar->barPlay_ButtonClick(u"play"_s);

    const QString iyi = klasor + u"/iyi.wav"_s;
    const QDeadlineTimer son(20000);
    while (!(muzik->url() == iyi && muzik->playState() == MediaPlayer::Playing) && !son.hasExpired()) {
        if (media3.playState() == MediaPlayer::Playing)
            media3.bitir(); // the muted skip clip ends
        QTest::qWait(20);
    }
    ASSERT_EQ(muzik->url(), iyi) << "the queue did not move on to the playable file";
    EXPECT_EQ(muzik->playState(), MediaPlayer::Playing);
    EXPECT_EQ(calar->kuyruk().sayi(), kaldir ? 1 : 5);
    EXPECT_FALSE(calar->calmaListesiDegisti()) << "no change of the user's";
    EXPECT_TRUE(prompts.kayitlar.isEmpty()) << "the music goes on without a box";

    // A save afterwards keeps the rows of the files that could not be played.
    calar->cmdSave_Click(0);
    EXPECT_EQ(MuzikTestTabani::sayi(u"select count(*) from muzikler where listeId=? and silindi=0"_s, { id }), 5);
    muzik->stop();
}

INSTANTIATE_TEST_SUITE_P(, GercekOynaticiHataliDosya, ::testing::Values(true, false),
    [](const auto& info) { return info.param ? "Kaldir" : "Atla"; });

} // namespace
