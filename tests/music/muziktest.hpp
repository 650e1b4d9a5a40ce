#pragma once

// A music player with fake players, prompts and bell engine over a fresh program folder.

#include "baglam.hpp"
#include "database.hpp"
#include "fakeclock.hpp"
#include "fakemediaplayer.hpp"
#include "fakeprompts.hpp"
#include "fakeshell.hpp"
#include "muzikcalar.hpp"
#include "testortami.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace dorvale::test {

// The bell engine as far as the music player sees it: the question before a sound.
struct FakeZil : ZilServisi {
    int soruSayisi = 0;
    bool cevap = true;
    bool sesCal() override
    {
        ++soruSayisi;
        return cevap;
    }
};

class MuzikTestTabani {
public:
    explicit MuzikTestTabani(FakeMediaPlayer::Teslim teslim = FakeMediaPlayer::Teslim::Icinde)
        : mediaPlayer(teslim)
        , media3(teslim)
    {
        sqlCalistir(QStringLiteral("insert into ayarlar (calmaId) values (0)"));
        calar = std::make_unique<MuzikCalar>(baglam, clock, prompts, mediaPlayer, media3, uretec);
        calar->setZilServisi(&zil);
        calar->setShell(&shell);
        calar->baslangicBitti();
    }

    // The skip clip in the program folder (an empty file: the fake players play anything).
    void klipKoy() const
    {
        QDir().mkpath(ortam.programKlasoru() + QStringLiteral("/zil"));
        QFile f(MuzikCalar::atlamaKlibi());
        f.open(QIODevice::WriteOnly);
    }

    // A stored playlist with tracks "<ad>-<i>.mp3"; returns its ID.
    static int listeEkle(const QString& ad, int parcaSayisi)
    {
        sqlCalistir(QStringLiteral("insert into listeler (listeAdi, listeTipi, silindi) values (?, 3, 0)"), { ad });
        Recordset r;
        adoBagla(r, QStringLiteral("select max(ID) as ID from listeler"));
        const int id = r.field(0, QStringLiteral("ID")).toInt();
        for (int i = 0; i < parcaSayisi; ++i)
            sqlCalistir(QStringLiteral("insert into muzikler (listeId, Path, adi, silindi) values (?, ?, ?, 0)"),
                { id, QStringLiteral("/m/%1-%2.mp3").arg(ad).arg(i), QStringLiteral("%1-%2").arg(ad).arg(i) });
        return id;
    }

    // Queue of n tracks "/m/p<i>.mp3" added by hand (row ID 0).
    void kuyrukKur(int n)
    {
        for (int i = 0; i < n; ++i) {
            calar->lblPath_Change(yol(i));
            calar->txtAciklama_Change(QStringLiteral("p%1").arg(i));
            calar->btnEkle_Click();
        }
        calar->lstSimdi_Click(0);
        calar->baslangicBitti(); // as after the start-up's load: no change of the user's
    }
    // Makes playlist `id` the active one, as "Çalma Listesini Yükle" does.
    void aktifYap(int id)
    {
        calar->calmaListeleriYukle();
        const auto listeler = calar->calmaListeleri();
        for (int i = 0; i < listeler.size(); ++i)
            if (listeler[i].second == id)
                calar->lstPlay_Click(i);
        calar->listeYukle();
    }
    // Rows of playlist `id` that are not removed: (ID, adi), in ID order.
    static QList<QPair<int, QString>> satirlar(int id)
    {
        Recordset r;
        adoBagla(r, QStringLiteral("select * from muzikler where listeId=? and silindi=0 order by ID"), { id });
        QList<QPair<int, QString>> l;
        for (int i = 0; i < r.recordCount(); ++i)
            l.append({ r.field(i, QStringLiteral("ID")).toInt(), r.field(i, QStringLiteral("adi")).toString() });
        return l;
    }
    // Their display names.
    static QStringList adlar(int id)
    {
        QStringList l;
        for (const auto& s : satirlar(id))
            l << s.second;
        return l;
    }
    // Whether media3 was ever given the skip clip.
    bool klipCalindi() const { return media3.log.contains(QStringLiteral("setUrl:") + MuzikCalar::atlamaKlibi()); }
    static QString yol(int i) { return QStringLiteral("/m/p%1.mp3").arg(i); }

    // Delivers what both players hold back and runs posted work, until nothing is left.
    void teslimEt()
    {
        for (int i = 0; i < 20; ++i) {
            mediaPlayer.teslimEt();
            media3.teslimEt();
            QCoreApplication::processEvents();
        }
    }

    // The skip clip plays to its end.
    void klipBitir()
    {
        teslimEt();
        media3.bitir();
        teslimEt();
    }

    static int sayi(const QString& sql, const QVariantList& p = {})
    {
        Recordset r;
        adoBagla(r, sql, p);
        return r.field(0, 0).toInt();
    }

    TestOrtami ortam;
    Baglam baglam;
    FakeClock clock;
    FakePrompts prompts;
    FakeShell shell;
    FakeZil zil;
    FakeMediaPlayer mediaPlayer;
    FakeMediaPlayer media3;
    std::mt19937 uretec { 7 };
    std::unique_ptr<MuzikCalar> calar;
};

class MuzikTest : public ::testing::Test, public MuzikTestTabani { };

// The key tests run with the players' events inside the call and after it.
class MuzikTeslimTest : public ::testing::TestWithParam<FakeMediaPlayer::Teslim>, public MuzikTestTabani {
public:
    MuzikTeslimTest()
        : MuzikTestTabani(GetParam())
    { }
};

inline std::string teslimAdi(const ::testing::TestParamInfo<FakeMediaPlayer::Teslim>& info)
{
    return info.param == FakeMediaPlayer::Teslim::Icinde ? "Icinde" : "Sonra";
}

} // namespace dorvale::test
