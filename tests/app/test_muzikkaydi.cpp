// A playlist saved on the music page leaves the settings page's unsaved work as it was typed:
// the page still shows it, and the automatic save at the hide stores it.
#include "kayit.hpp"
#include "muzikdevritesti.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <functional>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

// One unsaved setting and the closures that follow it through the test: yaz enters it, gosterilen
// reads it back from the widget, saklanan reads it from where it is stored. The closures take the
// page and the prompts as arguments, so a row holds no pointer to the fixture.
struct Yazilan {
    const char* ne;
    // Types the value on the settings page.
    std::function<void(QWidget& sayfa, test::FakePrompts& p)> yaz;
    // What the page shows of it.
    std::function<QString(QWidget& sayfa)> gosterilen;
    // Compared with both gosterilen and saklanan, so the two readers must give the same text form,
    // such as "1" for a ticked box.
    QString beklenen;
    // What the settings' store holds of it after the automatic save.
    std::function<QString()> saklanan;
};

// The column name is joined into the SQL because a bound parameter cannot stand for a column; pass
// only fixed names. The alias v lets one read serve whichever column is asked for.
QString sutun(const QString& ad)
{
    Recordset r;
    adoBagla(r, u"SELECT "_s + ad + u" AS v FROM ayarlar"_s);
    return r.field(0, u"v"_s).toString();
}

QString kutu(QWidget& s, const QString& ad)
{
    return s.findChild<QLineEdit*>(ad)->text();
}

// Gives "1" or "0" so that a check box compares equal to its stored number read as text.
QString isaret(QWidget& s, const QString& ad)
{
    return s.findChild<QCheckBox*>(ad)->isChecked() ? u"1"_s : u"0"_s;
}

class MuzikKaydiAyarlar : public test::MuzikDevriTesti {
protected:
    void SetUp() override
    {
        test::MuzikDevriTesti::SetUp();
        listelerKur();
        // The last part of the test needs this ticked: the hide is expected to store the typed
        // values without a press of the save button.
        sayfa().findChild<QCheckBox*>(u"chkOtoKayit"_s)->setChecked(true);
    }
    QWidget& sayfa() { return *uyg->pencere().ayarSayfasi(); }

    static std::vector<Yazilan> yazilanlar()
    {
        // Captured by value below, since the closures run after this function has returned.
        const QString siren = zil(u"siren.mp3"_s);
        return {
            { "the exit bell's file, chosen with \"Değiştir...\"",
                [siren](QWidget& s, test::FakePrompts& p) {
                    // Queued before the click, because the click runs the file choice at once and
                    // takes its answer from here.
                    p.fileAnswers.push_back({ siren });
                    s.findChild<QPushButton*>(u"btnGozat1"_s)->click();
                },
                [](QWidget& s) { return kutu(s, u"lblYol1"_s); }, siren, [] { return sutun(u"cksZilPath"_s); } },
            { "the exit bell's play length",
                [](QWidget& s, test::FakePrompts&) { s.findChild<QLineEdit*>(u"txtSure1"_s)->setText(u"17"_s); },
                [](QWidget& s) { return kutu(s, u"txtSure1"_s); }, u"17"_s, [] { return sutun(u"CksSure"_s); } },
            { "the teacher bell's delay",
                [](QWidget& s, test::FakePrompts&) { s.findChild<QLineEdit*>(u"txtsonra"_s)->setText(u"9"_s); },
                [](QWidget& s) { return kutu(s, u"txtsonra"_s); }, u"9"_s, [] { return sutun(u"ogrzilsure"_s); } },
            { "the exam bell",
                [](QWidget& s, test::FakePrompts&) { s.findChild<QCheckBox*>(u"chkSinav"_s)->setChecked(true); },
                [](QWidget& s) { return isaret(s, u"chkSinav"_s); }, u"1"_s, [] { return sutun(u"sinav"_s); } },
            { "the power-off after the day's last bell",
                [](QWidget& s, test::FakePrompts&) { s.findChild<QCheckBox*>(u"chkKapat"_s)->setChecked(true); },
                [](QWidget& s) { return isaret(s, u"chkKapat"_s); }, u"1"_s,
                [] {
                    // This setting is read from the registry, not from the ayarlar table; a
                    // nonzero value counts as "1".
                    return QString::number(
                        regDwordOku(RegKok::CurrentUser, ayarAnahtari(), u"ShutDown"_s) != 0 ? 1 : 0);
                } },
        };
    }
};

TEST_F(MuzikKaydiAyarlar, ListeKaydiYazilanAyarlariAtmaz)
{
    const auto l = yazilanlar();
    // Everything is typed before the single playlist save, so that one save is tried against all
    // the rows together.
    for (const Yazilan& y : l)
        y.yaz(sayfa(), prompts);
    // The music page: a track added to the active playlist, then "Listeyi Kaydet".
    MuzikCalar& m = uyg->muzik();
    m.lblPath_Change(zil(u"cikis.mp3"_s));
    m.txtAciklama_Change(u"cikis.mp3"_s);
    m.btnEkle_Click();
    // Without a pending change the save below would prove nothing.
    ASSERT_TRUE(uyg->muzik().calmaListesiDegisti());
    uyg->pencere().findChild<QPushButton*>(u"cmdSave0"_s)->click();
    // Shows that the save really wrote the fourth track before the settings page is judged.
    ASSERT_EQ(adlar(sabah), (QStringList { u"giris.mp3"_s, u"ogretmen.mp3"_s, u"okuma.mp3"_s, u"cikis.mp3"_s }));

    for (const Yazilan& y : l)
        EXPECT_EQ(y.gosterilen(sayfa()).toStdString(), y.beklenen.toStdString())
            << y.ne << ": the settings page after the playlist save";
    auto* liste = sayfa().findChild<QComboBox*>(u"cmbListe0"_s);
    ASSERT_NE(liste, nullptr);
    EXPECT_EQ(liste->currentText(), u"Teneffüs"_s) << "the broadcast playlist stays chosen";

    // The hide saves the settings automatically.
    uyg->pencere().gizle();
    // Read only after the hide. For the play length, "17" typed in txtSure1 must still be in the
    // box after the playlist save and come back as "17" from CksSure here.
    for (const Yazilan& y : l)
        EXPECT_EQ(y.saklanan().toStdString(), y.beklenen.toStdString()) << y.ne << ": stored by the automatic save";
}

} // namespace
