// The music page's questions and file dialogs stand across the exit bell's hand-over: a
// real box runs the event loop, so the bell rings, the break playlist replaces the queue and
// its music starts while the box waits for its answer. Whatever the answer, it acts on the
// playlist the step began on; the break playlist's rows and its music stay as they were.
#include "muzikdevritesti.hpp"

#include <functional>
#include <utility>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

const QStringList kSabah { u"giris.mp3"_s, u"ogretmen.mp3"_s, u"okuma.mp3"_s };

// The program's prompts, where the next box or dialog runs `acikken` while it stands, as the
// event loop of a real modal box runs the bell tick.
class AcikKutular final : public Prompts {
public:
    explicit AcikKutular(test::FakePrompts& cevaplar)
        : c_(cevaplar)
    { }
    std::function<void()> acikken;

    Answer message(const QString& t, Icon i, Buttons b, const QString& baslik) override
    {
        ac();
        return c_.message(t, i, b, baslik);
    }
    int ownMessage(const QString& t, const QString& i, const QString& baslik, int maske) override
    {
        ac();
        return c_.ownMessage(t, i, baslik, maske);
    }
    std::optional<QString> input(const QString& p, const QString& baslik, const QString& ilk) override
    {
        ac();
        return c_.input(p, baslik, ilk);
    }
    QString openFile(const QString& baslik, const QString& k, const QString& f) override
    {
        ac();
        return c_.openFile(baslik, k, f);
    }
    QStringList openFiles(const QString& baslik, const QString& k, const QString& f) override
    {
        ac();
        return c_.openFiles(baslik, k, f);
    }
    QString saveFile(const QString& baslik, const QString& k, const QString& f) override
    {
        ac();
        return c_.saveFile(baslik, k, f);
    }

private:
    void ac()
    {
        if (auto f = std::exchange(acikken, nullptr))
            f();
    }
    test::FakePrompts& c_;
};

class MuzikSorulariTest : public test::MuzikDevriTesti {
protected:
    void SetUp() override
    {
        // The program as the composition root builds it, its boxes standing while the bell rings.
        ortam.sesleriKopyala();
        const AnaPencereAyarlari a = test::testPencereAyarlari(cikislar);
        uyg = std::make_unique<Uygulama>(
            UygulamaParcalari { saat, kutular, shell, ses, zilCalar, muzikCalar, onizleme, a, {}, false });
        ASSERT_TRUE(uyg->pencere().Form_Initialize({ 1920, 1080 }, true));
        uyg->pencere().Form_Load();
        listelerKur();
        aksam = listeEkle(u"Akşam"_s, { u"cikis.mp3"_s });
        uyg->muzik().calmaListeleriYukle();
        cikisZilindenOnce();
    }

    static int listeId(const QString& ad)
    {
        Recordset r;
        adoBagla(r, u"SELECT ID FROM listeler WHERE listeAdi=? AND listeTipi=3"_s, { ad });
        return r.recordCount() == 1 ? r.field(0, u"ID"_s).toInt() : 0;
    }
    static int calmaId()
    {
        Recordset r;
        adoBagla(r, u"SELECT calmaId FROM ayarlar"_s);
        return r.field(0, u"calmaId"_s).toInt();
    }
    QStringList kuyrukAdlari() const
    {
        QStringList l;
        for (const Parca& p : uyg->muzik().kuyruk().parcalar())
            l << p.adi;
        return l;
    }

    // What the event loop of a standing box runs: the exit bell and the hand-over.
    void zilCalarkenKutu()
    {
        cikisZiliCalar();
        ASSERT_EQ(muzikCalar.playState(), MediaPlayer::Playing) << muzikCalar.log.join(u' ').toStdString();
        ASSERT_EQ(kuyrukAdlari(), (QStringList { u"siren.mp3"_s, u"okuma.mp3"_s, u"saygidurus.mp3"_s }));
    }

    AcikKutular kutular { prompts };
    int aksam = 0;
};

struct Adim {
    std::string ad;
    // Scripts the answers and presses the key; the box it opens stands across the hand-over.
    std::function<void(MuzikCalar&, test::FakePrompts&)> bas;
    // The playlist that holds the result ("Sabah", or the name saved under) and its tracks.
    QString hedef;
    QStringList hedefAdlari;
    // The result is an unsaved change of "Sabah" that "Listeyi Kaydet" writes.
    bool kaydedilir = false;
    // The active playlist afterwards, and the one the settings row names.
    QString aktif = u"Sabah"_s;
    QString kayitliAktif = u"Sabah"_s;
};

void PrintTo(const Adim& a, std::ostream* os)
{
    *os << a.ad;
}

const std::vector<Adim>& adimlar()
{
    // Sabah's "ogretmen.mp3" is selected where a step names a track.
    static const std::vector<Adim> l {
        { "Delete",
            [](MuzikCalar& m, test::FakePrompts& p) {
                p.messageAnswers.push_back(Prompts::Yes);
                m.cmdDelete_Click();
            },
            u"Sabah"_s, { u"giris.mp3"_s, u"okuma.mp3"_s } },
        { "SaveAs",
            [](MuzikCalar& m, test::FakePrompts& p) {
                p.inputAnswers.push_back(u"Yeni"_s);
                m.cmdSave_Click(1);
            },
            u"Yeni"_s, kSabah, false, u"Yeni"_s, u"Yeni"_s },
        { "Clear",
            [](MuzikCalar& m, test::FakePrompts& p) {
                p.messageAnswers.push_back(Prompts::Yes);
                m.cmdClear_Click();
            },
            u"Sabah"_s, kSabah },
        { "BrowseAutoAdd",
            [](MuzikCalar& m, test::FakePrompts& p) {
                m.chkOtoEkle_Click(true);
                p.fileAnswers.push_back({ test::zilDosyasi(u"siren.mp3"_s) });
                m.cmdGozat_Click();
            },
            u"Sabah"_s, kSabah + QStringList { u"siren.mp3"_s }, true },
        { "BrowseAutoAddInAnEdit",
            [](MuzikCalar& m, test::FakePrompts& p) {
                m.chkOtoEkle_Click(true);
                m.cmdDegis_Click();
                p.fileAnswers.push_back({ test::zilDosyasi(u"siren.mp3"_s) });
                m.cmdGozat_Click();
            },
            u"Sabah"_s, { u"giris.mp3"_s, u"siren.mp3"_s, u"okuma.mp3"_s }, true },
        { "MultipleFiles",
            [](MuzikCalar& m, test::FakePrompts& p) {
                p.fileAnswers.push_back({ test::zilDosyasi(u"siren.mp3"_s), test::zilDosyasi(u"cikis.mp3"_s) });
                m.btnCokluSecim_Click();
            },
            u"Sabah"_s, kSabah + QStringList { u"siren.mp3"_s, u"cikis.mp3"_s }, true },
        { "NewPlaylist",
            [](MuzikCalar& m, test::FakePrompts& p) {
                p.inputAnswers.push_back(u"Öğle"_s);
                m.tbarZilLst_ButtonClick(u"yeni"_s);
            },
            u"Öğle"_s, {}, false, u"Öğle"_s },
    };
    return l;
}

class KutuAdimiTest : public MuzikSorulariTest, public ::testing::WithParamInterface<Adim> { };

TEST_P(KutuAdimiTest, ActsOnTheQueueItBeganOn)
{
    const Adim& a = GetParam();
    const QStringList teneffusSatirlari = satirlar(teneffus);
    const QStringList aksamSatirlari = satirlar(aksam);
    MuzikCalar& m = uyg->muzik();
    m.lstSimdi_Click(1);
    ASSERT_EQ(m.kuyruk().parca(1).adi, u"ogretmen.mp3"_s);

    kutular.acikken = [this] { zilCalarkenKutu(); };
    a.bas(m, prompts);
    ASSERT_FALSE(kutular.acikken) << "no box was shown";

    EXPECT_EQ(satirlar(teneffus), teneffusSatirlari) << "the break playlist's rows never change";
    EXPECT_EQ(kuyrukAdlari(), (QStringList { u"siren.mp3"_s, u"okuma.mp3"_s, u"saygidurus.mp3"_s }));
    EXPECT_EQ(muzikCalar.playState(), MediaPlayer::Playing) << "the break music plays on";
    EXPECT_EQ(m.frameYurutmeBasligi(), u"Yürütme Listesi(Teneffüs)"_s);
    EXPECT_EQ(satirlar(aksam), aksamSatirlari);
    if (a.kaydedilir) {
        EXPECT_EQ(adlar(sabah), kSabah) << "nothing is written before the save";
        EXPECT_EQ(m.listeler().degisenListeler(), QStringList { u"Sabah"_s });
        ASSERT_TRUE(uyg->muzik().calmaListesiDegisti()) << "the hide and exit questions offer the save";
        m.cmdSave_Click(0);
        EXPECT_FALSE(uyg->muzik().calmaListesiDegisti());
        EXPECT_EQ(satirlar(teneffus), teneffusSatirlari);
        EXPECT_EQ(kuyrukAdlari(), (QStringList { u"siren.mp3"_s, u"okuma.mp3"_s, u"saygidurus.mp3"_s }));
    }
    const int hedef = listeId(a.hedef);
    ASSERT_NE(hedef, 0);
    EXPECT_EQ(adlar(hedef), a.hedefAdlari);
    if (a.hedef != u"Sabah"_s) {
        EXPECT_EQ(adlar(sabah), kSabah);
    }
    EXPECT_EQ(uyg->baglam().calmaListeId, listeId(a.aktif));
    EXPECT_EQ(calmaId(), listeId(a.kayitliAktif));
}

INSTANTIATE_TEST_SUITE_P(MusicPage, KutuAdimiTest, ::testing::ValuesIn(adimlar()),
    [](const ::testing::TestParamInfo<Adim>& i) { return i.param.ad; });

// The overwrite question of "Listeyi Farklı Kaydet" stands across the hand-over: "Akşam" gets
// Sabah's tracks, answered No nothing is written.
TEST_F(MuzikSorulariTest, TheOverwriteQuestionAcrossTheHandOverSavesTheQueueItBeganOn)
{
    const QStringList teneffusSatirlari = satirlar(teneffus);
    MuzikCalar& m = uyg->muzik();
    prompts.inputAnswers.push_back(u"akşam"_s);
    prompts.messageAnswers.push_back(Prompts::Yes);
    prompts.mesajAcikken = [this] {
        prompts.mesajAcikken = nullptr;
        zilCalarkenKutu();
    };
    m.cmdSave_Click(1);
    ASSERT_TRUE(prompts.metinler().contains(
        u"Girmiş olduğunuz ayar adı daha önceden kaydedilmiş. Üzerine kaydetmek istiyormusunuz?"_s));
    EXPECT_EQ(adlar(aksam), kSabah);
    EXPECT_EQ(adlar(sabah), kSabah);
    EXPECT_EQ(satirlar(teneffus), teneffusSatirlari);
    EXPECT_EQ(calmaId(), aksam);
    EXPECT_EQ(kuyrukAdlari(), (QStringList { u"siren.mp3"_s, u"okuma.mp3"_s, u"saygidurus.mp3"_s }));
    EXPECT_EQ(muzikCalar.playState(), MediaPlayer::Playing);
}

// "Yürüt" on an empty queue asks first; the break music that started meanwhile is not paused
// by the answer.
TEST_F(MuzikSorulariTest, PlayOnAnEmptyQueueAcrossTheHandOverLeavesTheBreakMusic)
{
    MuzikCalar& m = uyg->muzik();
    prompts.messageAnswers.push_back(Prompts::Yes);
    m.cmdClear_Click();
    ASSERT_TRUE(m.kuyruk().bos());
    prompts.ownAnswers.push_back(8);
    kutular.acikken = [this] { zilCalarkenKutu(); };
    m.barPlay_ButtonClick(u"play"_s);
    EXPECT_EQ(muzikCalar.playState(), MediaPlayer::Playing);
    EXPECT_EQ(m.yurutBasligi(), u"Duraklat"_s);
}

} // namespace
