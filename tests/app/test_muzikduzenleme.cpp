// The play queue's edits, captions and volumes in the whole program, around the exit bell's
// hand-over to break music: an edit begun before the bell never lands in the broadcast
// playlist, unsaved additions are still offered at the hide, a playlist save leaves a running
// fade and the PC's volume alone, and a playlist load that stops the music shows "Yürüt".
#include "ayarsayfasi.hpp"
#include "cizelge.hpp"
#include "cizelgesayfasi.hpp"
#include "database.hpp"
#include "muzikcalar.hpp"
#include "programfolder.hpp"
#include "uygulama.hpp"
#include "uygulamatesti.hpp"
#include "zilmotoru.hpp"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

class MuzikDuzenlemeTest : public test::UygulamaTesti {
protected:
    static QString zil(const QString& dosya) { return programKlasoru() + u"/zil/"_s + dosya; }

    static int listeEkle(const QString& ad, const QStringList& dosyalar)
    {
        sqlCalistir(u"INSERT INTO listeler (listeAdi, listeTipi, silindi) VALUES (?, 3, 0)"_s, { ad });
        Recordset r;
        adoBagla(r, u"SELECT max(ID) AS ID FROM listeler"_s);
        const int id = r.field(0, u"ID"_s).toInt();
        for (const QString& d : dosyalar)
            sqlCalistir(u"INSERT INTO muzikler (listeId, Path, adi, silindi) VALUES (?, ?, ?, 0)"_s, { id, zil(d), d });
        return id;
    }

    // The display names of the playlist's rows that are not removed, as sqlite3 lists them.
    static QStringList adlar(int listeId)
    {
        Recordset r;
        adoBagla(r, u"SELECT adi FROM muzikler WHERE listeId=? AND silindi=0 ORDER BY ID"_s, { listeId });
        QStringList l;
        for (int i = 0; i < r.recordCount(); ++i)
            l << r.field(i, u"adi"_s).toString();
        return l;
    }

    void aktifYap(int listeId)
    {
        MuzikCalar& m = uyg->muzik();
        m.calmaListeleriYukle();
        const auto listeler = m.calmaListeleri();
        for (int i = 0; i < listeler.size(); ++i)
            if (listeler[i].second == listeId)
                m.lstPlay_Click(i);
        m.tbarZilLst_ButtonClick(u"yukle"_s);
    }

    // "Sabah" active, "Teneffüs" broadcast in the breaks, as the settings page stores it.
    void listelerKur()
    {
        sabah = listeEkle(u"Sabah"_s, { u"giris.mp3"_s, u"ogretmen.mp3"_s, u"okuma.mp3"_s });
        teneffus = listeEkle(u"Teneffüs"_s, { u"siren.mp3"_s, u"okuma.mp3"_s, u"saygidurus.mp3"_s });
        aktifYap(sabah);
        sqlCalistir(u"UPDATE ayarlar SET yayin=1, yayinlisteId=?"_s, { teneffus });
        uyg->ayarSayfasi()->ayarYukle();
        ASSERT_EQ(uyg->baglam().ayar.yayinListeId, teneffus);
    }

    // Monday's lessons from 08:30; the first exit bell rings at 09:10 and is cut at its play
    // length, which hands over to the break music.
    void cikisZiliCalipBiter()
    {
        Cizelge& cz = uyg->cizelge();
        cz.sayfa()->mskBasla[0]->setText(u"08:30"_s);
        cz.btnDagit_Click();
        cz.cmdDersKaydet_Click(0);
        saat.set(QTime(9, 9, 50));
        uyg->zil().uyari();
        saat.set(QTime(9, 10, 0, 100));
        uyg->zil().timerUyari_Timer();
        ASSERT_TRUE(zilCalar.log.contains(u"setUrl:"_s + zil(u"cikis.mp3"_s)));
        zilCalar.bitir();
        QCoreApplication::processEvents();
        saat.advanceSeconds(1);
        uyg->zil().Timer1_Timer(1);
        QCoreApplication::processEvents();
        ASSERT_EQ(muzikCalar.playState(), MediaPlayer::Playing) << muzikCalar.log.join(u' ').toStdString();
        ASSERT_EQ(uyg->muzik().kuyrukListeId(), teneffus);
    }

    int sabah = 0;
    int teneffus = 0;
};

TEST_F(MuzikDuzenlemeTest, DegistirCikisZilindenSonraYayinListesineYazmaz)
{
    listelerKur();
    MuzikCalar& m = uyg->muzik();
    // "Seçileni Değiştir" on Sabah's second track, a new name typed, not yet confirmed.
    m.lstSimdi_Click(1);
    m.cmdDegis_Click();
    m.txtAciklama_Change(u"yeni ad"_s);
    cikisZiliCalipBiter();
    EXPECT_EQ(m.btnEkleBasligi(), u"Listeye Ekle"_s) << "the queue was replaced: the edit has ended";

    m.btnEkle_Click();
    m.cmdSave_Click(0);
    EXPECT_EQ(adlar(teneffus), (QStringList { u"siren.mp3"_s, u"okuma.mp3"_s, u"saygidurus.mp3"_s, u"yeni ad"_s }))
        << "the broadcast playlist's second track is still its own";
    EXPECT_EQ(adlar(sabah), (QStringList { u"giris.mp3"_s, u"ogretmen.mp3"_s, u"okuma.mp3"_s }));
}

TEST_F(MuzikDuzenlemeTest, KaydedilmemisEklemeGizlemedeSorulurVeKendiListesineKaydedilir)
{
    listelerKur();
    MuzikCalar& m = uyg->muzik();
    m.lblPath_Change(zil(u"siren.mp3"_s));
    m.txtAciklama_Change(u"eklenen"_s);
    m.btnEkle_Click();
    cikisZiliCalipBiter();
    EXPECT_TRUE(uyg->baglam().calmaListesiDegisti);
    EXPECT_EQ(m.degisenListeler(), QStringList { u"Sabah"_s });

    prompts.messageAnswers.push_back(Prompts::Yes);
    uyg->pencere().gizle();
    ASSERT_FALSE(prompts.kayitlar.isEmpty());
    EXPECT_TRUE(prompts.kayitlar.last().metin.contains(u"Değişiklikleri Kaydetmek İstiyor musunuz?"_s))
        << prompts.kayitlar.last().metin.toStdString();
    EXPECT_EQ(adlar(sabah), (QStringList { u"giris.mp3"_s, u"ogretmen.mp3"_s, u"okuma.mp3"_s, u"eklenen"_s }));
    EXPECT_EQ(adlar(teneffus), (QStringList { u"siren.mp3"_s, u"okuma.mp3"_s, u"saygidurus.mp3"_s }));
    EXPECT_FALSE(uyg->baglam().calmaListesiDegisti);
    EXPECT_EQ(muzikCalar.playState(), MediaPlayer::Playing) << "the break music plays on";
}

TEST_F(MuzikDuzenlemeTest, CalmaListesiKaydiFadeOutuVeBilgisayarSesiniBozmaz)
{
    listelerKur();
    cikisZiliCalipBiter();
    MuzikCalar& m = uyg->muzik();
    const int seviye = m.sesBar();
    ASSERT_GT(seviye, 10);
    // The fade-out towards the next bell has begun.
    m.fadeOutBaslat();
    for (int i = 0; i < 5; ++i)
        m.Timer5_Timer();
    const int sesDuzeyi = muzikCalar.volume();
    ASSERT_EQ(sesDuzeyi, seviye - 5);
    const int artir = ses.artirSayisi, azalt = ses.azaltSayisi, dalga = ses.dalgaYazmaSayisi;

    m.lblPath_Change(zil(u"giris.mp3"_s));
    m.txtAciklama_Change(u"ek"_s);
    m.btnEkle_Click();
    m.cmdSave_Click(0);
    ASSERT_EQ(adlar(teneffus).size(), 4) << "saved";

    EXPECT_EQ(muzikCalar.volume(), sesDuzeyi) << "the fade goes on from where it was";
    EXPECT_TRUE(m.timer5().isActive());
    EXPECT_EQ(ses.artirSayisi, artir) << "the PC's volume is not stepped";
    EXPECT_EQ(ses.azaltSayisi, azalt) << "the PC's volume is not stepped";
    EXPECT_EQ(ses.dalgaYazmaSayisi, dalga);
    EXPECT_EQ(m.sesBar(), seviye);
    EXPECT_EQ(uyg->baglam().ayar.yayinListeId, teneffus) << "the broadcast choice is selected again";
}

TEST_F(MuzikDuzenlemeTest, ListeYuklemeMuzigiDurdurunTepsiDeYurutDer)
{
    listelerKur();
    cikisZiliCalipBiter();
    MuzikCalar& m = uyg->muzik();
    auto* tepsiMenusu = uyg->pencere().findChild<QMenu*>(u"mnuMenu"_s);
    ASSERT_TRUE(tepsiMenusu);
    QMenu* muzikMenusu = nullptr;
    for (QAction* a : tepsiMenusu->actions())
        if (a->objectName() == u"mnuPlay"_s)
            muzikMenusu = a->menu();
    ASSERT_TRUE(muzikMenusu);
    auto tepsiYazisi = [&] {
        emit muzikMenusu->aboutToShow();
        return muzikMenusu->findChild<QAction*>(u"mnuYurut0"_s)->text();
    };
    ASSERT_EQ(tepsiYazisi(), u"Duraklat"_s);

    aktifYap(sabah); // "Çalma Listesini Yükle" during the break
    EXPECT_NE(muzikCalar.playState(), MediaPlayer::Playing);
    EXPECT_EQ(m.yurutBasligi(), u"Yürüt"_s);
    EXPECT_EQ(tepsiYazisi(), u"Yürüt"_s);
}

} // namespace
