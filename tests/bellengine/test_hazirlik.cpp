// Preparing and starting a bell's sound. Every bell is heard at its second: the output is
// open and the sound prepared when the samples start, whatever way the gate works, also for the teacher bell, held
// entry bells, a rebuild inside the bell's second, midnight and a stalled event loop.

#include "kayit.hpp"
#include "motorortami.hpp"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;
using namespace dorvale;
using namespace dorvale::test;

namespace {

// One sound start as the listener meets it.
struct Baslangic {
    QString dosya;
    QDateTime an;
    bool acik = false; // the PC's output was open
};

} // namespace

class ZilSaniyesi : public MotorTesti {
protected:
    ZilSaniyesi()
    {
        ses.dalga = 0x60006000u;
        ses.ana = 0;
        motor->sesAl();
        b.ayar.slider1 = 60;
        zil.calarken = [this] { baslangiclar.append({ zil.url(), clock.now(), cikisAcik() }); };
    }

    bool cikisAcik() const { return b.ayar.chkSesKontrol ? ses.ana > 0 : ses.dalga != 0; }

    // The start of `dosya` at `saniye`: within 50 ms of it, heard (output open) and prepared.
    void saniyesindeDuyuldu(const QString& dosya, const QTime& saniye, const char* ne)
    {
        SCOPED_TRACE(ne);
        const QDateTime an(clock.now().date(), saniye);
        bool bulundu = false;
        for (const Baslangic& b : baslangiclar) {
            if (b.dosya != dosya || b.an < an || b.an > an.addSecs(1))
                continue;
            bulundu = true;
            EXPECT_LE(an.msecsTo(b.an), 50) << b.an.toString(u"HH:mm:ss.zzz"_s);
            EXPECT_TRUE(b.acik) << "the output was closed when the sound started";
        }
        EXPECT_TRUE(bulundu) << dosya << " did not start at " << saniye.toString(u"HH:mm:ss"_s);
        EXPECT_FALSE(zil.sogukCalmalar.contains(dosya)) << "started without being prepared";
        EXPECT_FALSE(zil.yeniAkisCalmalar.contains(dosya)) << "started on a newly opened output stream";
    }

    int baslamaSayisi(const QString& dosya) const
    {
        int n = 0;
        for (const Baslangic& b : baslangiclar)
            n += b.dosya == dosya;
        return n;
    }

    QList<Baslangic> baslangiclar;
};

// Both ways of the gate, the entry bell on its minute and held earlier for the teacher bell
// (its stored minute 10:01 falls on the teacher bell), with its announcements; the gate timer
// ticks at several phases of the second.
struct GirisDurumu {
    bool anaSes;
    bool dahil;
    int kapiFazi;
};
class GirisVeOgretmen : public ZilSaniyesi, public ::testing::WithParamInterface<GirisDurumu> { };
INSTANTIATE_TEST_SUITE_P(Yollar, GirisVeOgretmen,
    ::testing::Values(GirisDurumu { false, false, 730 }, GirisDurumu { true, false, 730 },
        GirisDurumu { false, true, 20 }, GirisDurumu { true, true, 990 }));

TEST_P(GirisVeOgretmen, CikisAcikVeSesHazirken)
{
    const GirisDurumu d = GetParam();
    {
        auto& t = *this;
        t.kapiFazi = d.kapiFazi;
        t.b.ayar.chkSesKontrol = d.anaSes;
        t.b.ayar.chkDahil = d.dahil;
        t.b.ayar.chkSes = true;
        t.b.ayar.txtSure = { u"2"_s, u"45"_s, u"2"_s, u"42"_s };
        t.b.ayar.txtsonra = u"3"_s;
        t.zilEkle(d.dahil ? u"10:01"_s : u"10:00"_s, DersGiris);
        t.zilEkle(u"10:40"_s, DersCikis);
        t.saatKur(9, 59, 40, 412);
        t.motor->uyari();
        t.kos(9, 59, 50);
        EXPECT_FALSE(t.cikisAcik()) << "open long before the bell";
        const QTime giris = d.dahil ? QTime(10, 0, 55) : QTime(10, 0);
        const QTime ogretmen = giris.addSecs(5);
        t.kos(ogretmen.hour(), ogretmen.minute(), ogretmen.second() + 4);
        t.saniyesindeDuyuldu(t.dosya("/zil/giris.mp3"), giris, "entry bell");
        t.saniyesindeDuyuldu(t.dosya("/zil/anons/iyiderslerOgrenci.mp3"), giris.addSecs(2), "entry announcement");
        t.saniyesindeDuyuldu(t.dosya("/zil/ogretmen.mp3"), ogretmen, "teacher bell");
        t.saniyesindeDuyuldu(t.dosya("/zil/anons/iyiderslerOgrt.mp3"), ogretmen.addSecs(2), "teacher announcement");
        // Nothing plays after the teacher's announcement: the gate closes.
        t.zil.bitir();
        t.olaylar();
        t.kos(ogretmen.hour(), ogretmen.minute(), ogretmen.second() + 8);
        EXPECT_FALSE(t.b.sesAcik);
        EXPECT_FALSE(t.b.sesOnAcik);
        EXPECT_FALSE(t.cikisAcik());
    }
}

TEST_F(ZilSaniyesi, EksikDosyaYerineHazirVarsayilanCalar)
{
    // The own file is missing (or broken): the default file rings at the bell's second,
    // prepared too. When the default fails as well, one box names the files, and the next
    // bell rings while it stands open.
    b.ayar.chkZil[2] = false;
    b.ayar.txtSure[0] = u"2"_s;
    b.ayar.txtSure[1] = u"2"_s;
    const QString bozuk = klasor() + u"/zil/yok.mp3"_s;
    b.ayar.lblYol[0] = bozuk;
    zil.hataliDosyalar.insert(bozuk);
    zilEkle(u"10:00"_s, DersGiris);
    zilEkle(u"10:01"_s, DersGiris);
    zilEkle(u"10:02"_s, DersCikis);
    zilEkle(u"10:03"_s, DersCikis);
    saatKur(9, 59, 50, 5);
    motor->uyari();
    kos(10, 0, 3);
    saniyesindeDuyuldu(dosya("/zil/giris.mp3"), QTime(10, 0), "default file");
    // After the bell has started, one box says which file failed.
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_TRUE(prompts.kayitlar[0].metin.contains(bozuk));
    EXPECT_TRUE(prompts.kayitlar[0].metin.contains(u"Yerine varsayılan zil sesi çalındı."_s));
    prompts.kayitlar.clear();

    // Now the default is gone too.
    zil.hataliDosyalar.insert(dosya("/zil/giris.mp3"));
    b.ayar.lblYol[1] = dosya("/zil/cikis.mp3");
    int icerideCalan = 0;
    prompts.mesajAcikken = [&] {
        // The box is modal: the timers keep running under it until the next bells have come.
        kos(10, 3, 3);
        icerideCalan = baslamaSayisi(dosya("/zil/cikis.mp3"));
    };
    kos(10, 1, 3);
    prompts.mesajAcikken = nullptr;
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(prompts.kayitlar[0].baslik, u"Yürütme Hatası"_s);
    EXPECT_TRUE(prompts.kayitlar[0].metin.contains(bozuk));
    EXPECT_TRUE(prompts.kayitlar[0].metin.contains(dosya("/zil/giris.mp3")));
    EXPECT_EQ(icerideCalan, 2) << "the bells under the open box did not ring";
    saniyesindeDuyuldu(dosya("/zil/cikis.mp3"), QTime(10, 2), "next bell under the box");
}

// The bell system off, or the bell's kind off: the bell passes and the output is left as if
// it had not been due, in the master-volume way too.
class SessizGecis : public ZilSaniyesi, public ::testing::WithParamInterface<bool> { };
INSTANTIATE_TEST_SUITE_P(SistemVeTur, SessizGecis, ::testing::Bool());

TEST_P(SessizGecis, KapiyiAcikBirakmaz)
{
    const bool sistemKapali = GetParam();
    {
        auto& t = *this;
        t.b.ayar.chkSesKontrol = true;
        t.b.uyariAktif = !sistemKapali;
        t.b.ayar.chkZil[0] = sistemKapali;
        t.b.ayar.chkZil[2] = false;
        t.ses.ana = 60; // another program left it up
        t.zilEkle(u"10:00"_s, DersGiris);
        t.zilEkle(u"10:40"_s, DersCikis);
        t.saatKur(9, 59, 50, 5);
        t.motor->uyari();
        t.kos(10, 0, 3);
        EXPECT_TRUE(t.baslangiclar.isEmpty());
        EXPECT_FALSE(t.b.sesOnAcik);
        EXPECT_FALSE(t.b.sesAcik);
        EXPECT_EQ(t.ses.ana, 0);
        EXPECT_EQ(t.ses.artirSayisi, 0) << "opened for a bell that does not ring";
    }
}

// A tab switch or a save lands between hh:mm:ss.000 and the tick: the bell still rings in its
// second, once; a later rebuild does not bring it back.
class SaniyedeYenidenKurma : public ZilSaniyesi, public ::testing::WithParamInterface<int> { };
INSTANTIATE_TEST_SUITE_P(Anlar, SaniyedeYenidenKurma, ::testing::Values(0, 3, 4, 300, 999));

TEST_P(SaniyedeYenidenKurma, ZiliDusurmez)
{
    const int ms = GetParam();
    {
        auto& t = *this;
        t.b.ayar.chkZil[2] = false;
        t.zilEkle(u"10:00"_s, DersGiris);
        t.zilEkle(u"10:40"_s, DersCikis);
        t.saatKur(9, 59, 50, 5);
        t.motor->uyari();
        t.kos(QDateTime(t.clock.now().date(), QTime(10, 0, 0, ms)));
        if (t.baslangiclar.isEmpty())
            t.motor->uyari();
        t.kos(10, 0, 2);
        t.motor->uyari();
        t.kos(10, 1, 5);
        EXPECT_EQ(t.baslamaSayisi(t.dosya("/zil/giris.mp3")), 1);
        t.saniyesindeDuyuldu(t.dosya("/zil/giris.mp3"), QTime(10, 0), "entry bell");
        EXPECT_EQ(t.motor->gununZilleri().ziller[t.motor->gununZilleri().siradakiZil].saat.time(), QTime(10, 40));
    }
}

TEST_F(ZilSaniyesi, GeceYarisiZiliCalar)
{
    // A 00:00 bell of Tuesday while the program runs through midnight: Tuesday's first bells
    // are known before midnight, so the bell is prepared and the output open ahead of it, as
    // for any other bell, whatever the phase of the date watch.
    b.ayar.chkZil[2] = false;
    zilEkle(u"23:00"_s, DersCikis, 1);
    zilEkle(u"00:00"_s, DersCikis, 2);
    zilEkle(u"08:00"_s, DersGiris, 2);
    saatKur(22, 59, 50, 5);
    motor->uyari();
    kos(23, 0, 1);
    ASSERT_TRUE(motor->timerCtrl().isActive());
    zaman.sonrakiniKur(&motor->timerCtrl(), QDateTime(QDate(2026, 12, 15), QTime(0, 0, 0, 640)));
    kos(QDateTime(QDate(2026, 12, 15), QTime(0, 0, 3)));
    EXPECT_EQ(baslamaSayisi(dosya("/zil/cikis.mp3")), 2);
    ASSERT_FALSE(baslangiclar.isEmpty());
    EXPECT_EQ(baslangiclar.last().an.date(), QDate(2026, 12, 15));
    saniyesindeDuyuldu(dosya("/zil/cikis.mp3"), QTime(0, 0), "the 00:00 bell");
    // Tuesday's list runs on after midnight.
    EXPECT_EQ(saat.sonraki, u"08:00:00"_s);
}

// The event loop stalls over the bell's second: the bell rings at the first tick up to 3 s
// late, once; later than that it is dropped and never rings.
struct DurakDurumu {
    int durakMs;
    bool calar;
};
class TiksizSaniye : public ZilSaniyesi, public ::testing::WithParamInterface<DurakDurumu> { };
INSTANTIATE_TEST_SUITE_P(Duraklar, TiksizSaniye,
    ::testing::Values(DurakDurumu { 1200, true }, DurakDurumu { 3200, true }, DurakDurumu { 4200, false }));

TEST_P(TiksizSaniye, ZilUcSaniyeyeKadarGecCalar)
{
    const DurakDurumu d = GetParam();
    {
        auto& t = *this;
        t.b.ayar.chkZil[2] = false;
        t.zilEkle(u"10:00"_s, DersGiris);
        t.zilEkle(u"10:01"_s, DersCikis);
        t.saatKur(9, 59, 50, 5);
        t.motor->uyari();
        t.kos(QDateTime(t.clock.now().date(), QTime(9, 59, 59, 700)));
        t.zaman.durakla(d.durakMs);
        t.kos(10, 0, 50);
        EXPECT_EQ(t.baslamaSayisi(t.dosya("/zil/giris.mp3")), d.calar ? 1 : 0);
        if (d.calar && !t.baslangiclar.isEmpty()) {
            EXPECT_TRUE(t.baslangiclar.first().acik);
            EXPECT_LE(QDateTime(t.clock.now().date(), QTime(10, 0)).msecsTo(t.baslangiclar.first().an), 3500);
        }
        t.kos(10, 1, 2);
        EXPECT_EQ(t.baslamaSayisi(t.dosya("/zil/giris.mp3")), d.calar ? 1 : 0);
        t.saniyesindeDuyuldu(t.dosya("/zil/cikis.mp3"), QTime(10, 1), "next bell");
    }
}

TEST_F(ZilSaniyesi, TenefusMuzigiCalmaSuresiSonundaKesilmez)
{
    // The exit bell is shorter than its play length: its end starts the break music, and
    // the end of the play length leaves the output open under it (master-volume way). The
    // gate timer ticks between the play-length watch and the next bell tick.
    kapiFazi = 300;
    b.ayar.chkSesKontrol = true;
    b.ayar.chkYayin = true;
    b.ayar.txtSure[1] = u"10"_s;
    muzik.listeler = { { u"Liste"_s, 3 } };
    zilEkle(u"10:40"_s, DersCikis);
    zilEkle(u"10:50"_s, DersGiris);
    saatKur(10, 39, 50, 5);
    motor->uyari();
    kos(10, 40, 4);
    zil.bitir(); // the bell's natural end
    olaylar();
    ASSERT_EQ(muzik.yayinSayisi, 1);
    kos(10, 40, 5);
    const int azalt = ses.azaltSayisi;
    ASSERT_GT(ses.ana, 0);
    kos(10, 40, 15);
    EXPECT_EQ(ses.azaltSayisi, azalt) << "the output was closed under the music";
    EXPECT_EQ(ses.ana, 60);
    EXPECT_TRUE(b.sesAcik);
}

// A preview of the music page plays on a day with bells left: the gate keeps the output open
// under it, in both ways.
class Onizleme : public ZilSaniyesi, public ::testing::WithParamInterface<bool> { };
INSTANTIATE_TEST_SUITE_P(Yollar, Onizleme, ::testing::Bool());

TEST_P(Onizleme, KapiyiAcikTutar)
{
    const bool anaSes = GetParam();
    {
        auto& t = *this;
        t.b.ayar.chkSesKontrol = anaSes;
        FakeMediaPlayer onizleme;
        onizleme.setAutoStart(false);
        t.motor->calarEkle(onizleme);
        t.zilEkle(u"11:00"_s, DersGiris);
        t.saatKur(10, 0, 0, 5);
        t.motor->uyari();
        t.kos(10, 0, 2);
        EXPECT_FALSE(t.cikisAcik());
        t.b.sesAcik = true; // as the music page does before its preview
        onizleme.setUrl(u"/muzik/parca.mp3"_s);
        onizleme.play();
        t.olaylar();
        EXPECT_TRUE(t.cikisAcik());
        t.kos(10, 0, 10);
        EXPECT_TRUE(t.cikisAcik()) << "the preview was cut";
        onizleme.stop();
        t.b.sesAcik = false;
        t.olaylar();
        t.kos(10, 0, 12);
        EXPECT_FALSE(t.cikisAcik());
    }
}

// The teacher bell is prepared in the seconds before its own time (not 72 s ahead, where the
// entry bell and its announcement use the output after it), and every preparation says how
// much of the sound will be heard: the play length and a margin, or all of it.
TEST_F(ZilSaniyesi, HazirlikZamanindaVeDuyulacakKadar)
{
    b.ayar.chkSes = true;
    zil.sure = 360; // a 6-minute song as the entry bell
    zilEkle(u"10:00"_s, DersGiris);
    zilEkle(u"10:40"_s, DersCikis);
    saatKur(9, 59, 40, 5);
    motor->uyari();
    kos(10, 0, 1);
    EXPECT_EQ(zil.hazirlananSure.value(dosya("/zil/giris.mp3"), -1), 37.0);
    EXPECT_EQ(zil.hazirlananSure.value(dosya("/zil/anons/iyiderslerOgrenci.mp3"), -1), 0.0);
    kos(10, 1, 6);
    zil.log.clear();
    kos(10, 1, 11);
    EXPECT_TRUE(zil.log.contains(u"prepare:"_s + dosya("/zil/ogretmen.mp3"))) << zil.log.join(u", "_s);
    EXPECT_EQ(zil.hazirlananSure.value(dosya("/zil/ogretmen.mp3"), -1), 57.0);
    kos(10, 1, 14);
    saniyesindeDuyuldu(dosya("/zil/giris.mp3"), QTime(10, 0), "entry bell");
    saniyesindeDuyuldu(dosya("/zil/ogretmen.mp3"), QTime(10, 1, 12), "teacher bell");
}

// The fall-back to the default file and the play-error box.

using ZilCalma = MotorTesti;
using IkiYolluBaslatma = IkiYolluMotorTesti;
INSTANTIATE_TEST_SUITE_P(
    Teslim, IkiYolluBaslatma, ::testing::Values(FakeMediaPlayer::Teslim::Icinde, FakeMediaPlayer::Teslim::Sonra));

TEST_P(IkiYolluBaslatma, VarsayilanDosyayaBirKezDonulurSonraHataKutusu)
{
    struct Durum {
        const char* ad;
        bool sonZil;
        bool varsayilanDaBozuk;
    } durumlar[] = {
        { "ozel dosya bozuk", false, false },
        { "gunun son zili", true, false },
        { "varsayilan da bozuk", false, true },
    };
    int h = 9; // each case at its own hour: a bell once rung never rings again today
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        ++h;
        sqlCalistir(u"delete from DersCzlg"_s);
        zil.log.clear();
        zil.stop();
        prompts.kayitlar.clear();
        b.ayar.lblYol[0] = u"/yok/benim.mp3"_s;
        zil.hataliDosyalar = { u"/yok/benim.mp3"_s };
        if (d.varsayilanDaBozuk)
            zil.hataliDosyalar.insert(dosya("/zil/giris.mp3"));
        zilEkle(QTime(h, 0).toString(u"HH:mm"_s), DersGiris);
        if (!d.sonZil)
            zilEkle(QTime(h, 40).toString(u"HH:mm"_s), DersCikis);
        clock.set(an(h - 1, 59, 59));
        motor->uyari();
        kos(h, 0, 2);
        EXPECT_EQ(calinanlar(), (QStringList { u"/yok/benim.mp3"_s, dosya("/zil/giris.mp3") }));
        // One box names the own file that failed, and the default file when it failed too
        // (else it says that the default played in its place).
        const int kutu
            = static_cast<int>(prompts.metinler().filter(QDir::toNativeSeparators(dosya("/zil/giris.mp3"))).size());
        EXPECT_EQ(kutu, d.varsayilanDaBozuk ? 1 : 0);
        ASSERT_EQ(prompts.kayitlar.size(), 1);
        EXPECT_TRUE(prompts.kayitlar[0].metin.contains(u"/yok/benim.mp3"_s)) << prompts.kayitlar[0].metin;
        EXPECT_EQ(prompts.kayitlar[0].metin.contains(u"Yerine varsayılan zil sesi çalındı."_s), !d.varsayilanDaBozuk);
        if (d.varsayilanDaBozuk) {
            EXPECT_FALSE(motor->uyariAcik());
            kos(h, 0, 5);
            EXPECT_FALSE(b.sesAcik && !motor->anonsBekleniyor());
        } else {
            EXPECT_EQ(zil.playState(), MediaPlayer::Playing);
        }
        motor->uyariKapat();
        zil.stop();
        kos(h, 1, 0);
    }
}

// Failures while the box stands open add no second box.
TEST_F(ZilCalma, YurutmeHatasiKutusuBirTane)
{
    int ic = 0;
    struct IcIce final : public Prompts {
        ZilMotoru* m;
        int* sayi;
        Answer message(const QString&, Icon, Buttons, const QString&) override
        {
            if (++*sayi == 1)
                m->yurutmeHatasi(u"/okul/ikinci.mp3"_s); // another failure while this box is open
            return Ok;
        }
        int ownMessage(const QString&, const QString&, const QString&, int) override { return OwnClosed; }
        std::optional<QString> input(const QString&, const QString&, const QString&) override { return {}; }
        QString openFile(const QString&, const QString&, const QString&) override { return {}; }
        QStringList openFiles(const QString&, const QString&, const QString&) override { return {}; }
        QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    } p;
    ZilMotoru m2(b, clock, p, shell, ses, zil, muzik, saat);
    p.m = &m2;
    p.sayi = &ic;
    m2.yurutmeHatasi(u"/okul/birinci.mp3"_s);
    EXPECT_EQ(ic, 1);
    m2.yurutmeHatasi(u"/okul/ucuncu.mp3"_s); // after it was closed: shown again
    EXPECT_EQ(ic, 2);
}
