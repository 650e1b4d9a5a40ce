// The fake player keeps the adapter's contract in both delivery modes, so tests of the bell
// engine and the music player that use it mean the same as with the real player.
#include "fakemediaplayer.hpp"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using dorvale::MediaPlayer;
using dorvale::test::FakeMediaPlayer;

namespace {

QList<int> durumlar(const QSignalSpy& spy)
{
    QList<int> l;
    for (const auto& a : spy)
        l << a.at(0).toInt();
    return l;
}

class SahteOynaticiTest : public ::testing::TestWithParam<FakeMediaPlayer::Teslim> {
protected:
    FakeMediaPlayer p { GetParam() };
    QSignalSpy durum { &p, &MediaPlayer::playStateChange };
    QSignalSpy hata { &p, &MediaPlayer::mediaError };
    void teslim() { p.teslimEt(); }
};

TEST_P(SahteOynaticiTest, StopIsHeardInsideTheCallAndNothingStaleFollows)
{
    p.setUrl(u"/zil/giris.mp3"_s);
    p.stop();
    ASSERT_FALSE(durum.isEmpty());
    EXPECT_EQ(durum.last().at(0).toInt(), MediaPlayer::Stopped);
    teslim();
    EXPECT_EQ(durumlar(durum).last(), MediaPlayer::Stopped);
    const auto sayi = durum.count();
    p.stop(); // no change, no event
    teslim();
    EXPECT_EQ(durum.count(), sayi);
}

TEST_P(SahteOynaticiTest, EndGivesMediaEndedThenStopped)
{
    p.setUrl(u"/zil/giris.mp3"_s);
    teslim();
    durum.clear();
    p.bitir();
    teslim();
    EXPECT_EQ(durumlar(durum), (QList<int> { MediaPlayer::MediaEnded, MediaPlayer::Stopped }));
    EXPECT_EQ(p.playState(), MediaPlayer::Stopped);
}

TEST_P(SahteOynaticiTest, LoopEndsNothing)
{
    p.setLoop(true);
    p.setUrl(u"/zil/giris.mp3"_s);
    teslim();
    durum.clear();
    p.bitir();
    teslim();
    EXPECT_TRUE(durum.isEmpty());
    EXPECT_EQ(p.playState(), MediaPlayer::Playing);
}

TEST_P(SahteOynaticiTest, ReplacedSourceIsSilent)
{
    p.setUrl(u"/zil/a.mp3"_s);
    p.bitir(); // heard at once, or held in the later mode
    if (GetParam() == FakeMediaPlayer::Teslim::Icinde)
        durum.clear();
    p.setUrl(u"/zil/b.mp3"_s);
    teslim();
    // Only the start of the new source: everything still held of the old one is dropped.
    EXPECT_EQ(durumlar(durum), QList<int> { MediaPlayer::Playing });
}

TEST_P(SahteOynaticiTest, MissingOrFaultyFileErrsOnce)
{
    QTemporaryDir dir;
    p.dosyaKontrol = true;
    p.setUrl(dir.filePath(u"yok.mp3"_s));
    teslim();
    EXPECT_EQ(hata.count(), 1);
    EXPECT_TRUE(durum.isEmpty());
    EXPECT_FALSE(p.errorText().isEmpty());

    p.dosyaKontrol = false;
    p.hataliDosyalar << u"/zil/bozuk.mp3"_s;
    p.setUrl(u"/zil/bozuk.mp3"_s);
    teslim();
    EXPECT_EQ(hata.count(), 2);
}

TEST_P(SahteOynaticiTest, VolumeReadsBackClamped)
{
    for (const auto& [yaz, oku] : { std::pair { 0, 0 }, { 63, 63 }, { 100, 100 }, { -1, 0 }, { 101, 100 } }) {
        p.setVolume(yaz);
        EXPECT_EQ(p.volume(), oku);
    }
}

INSTANTIATE_TEST_SUITE_P(Teslim, SahteOynaticiTest,
    ::testing::Values(FakeMediaPlayer::Teslim::Icinde, FakeMediaPlayer::Teslim::Sonra), [](const auto& info) {
        return info.param == FakeMediaPlayer::Teslim::Icinde ? std::string("Icinde") : std::string("Sonra");
    });

} // namespace
