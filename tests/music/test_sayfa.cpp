// The music page shows the player's state and passes the user's actions on.
#include "muziksayfasi.hpp"
#include "muziktest.hpp"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

using namespace dorvale;
using namespace dorvale::test;

TEST_F(MuzikTest, SayfaDurumuGosterirVeTuslariIletir)
{
    const int id = listeEkle(QStringLiteral("Teneffüs"), 3);
    // The page is built before the playlists are loaded, so the row counted below has to reach it
    // through the player's change notice.
    MuzikSayfasi sayfa(*calar);
    calar->calmaListeleriYukle();
    ASSERT_EQ(sayfa.lstPlay()->count(), 1);
    // Loading needs a selected playlist, while creating a new one doesn't.
    EXPECT_FALSE(sayfa.tbarZilLstTusu(QStringLiteral("yukle"))->isEnabled());
    EXPECT_TRUE(sayfa.tbarZilLstTusu(QStringLiteral("yeni"))->isEnabled());

    sayfa.lstPlay()->setCurrentRow(0); // a user's selection
    EXPECT_EQ(calar->lstPlaySecili(), 0);
    EXPECT_TRUE(sayfa.tbarZilLstTusu(QStringLiteral("yukle"))->isEnabled());
    // Qt ignores trigger() on a disabled action, so this step depends on the selection having
    // enabled the key.
    sayfa.tbarZilLstTusu(QStringLiteral("yukle"))->trigger();
    EXPECT_EQ(baglam.calmaListeId, id);
    ASSERT_EQ(sayfa.lstSimdi()->count(), 3);
    EXPECT_EQ(sayfa.lstSimdi()->item(1)->text(), QStringLiteral("Teneffüs-1"));
    EXPECT_EQ(sayfa.findChild<QLabel*>(QStringLiteral("lblAktif"))->text(), QStringLiteral("Teneffüs"));
    EXPECT_EQ(sayfa.findChild<QGroupBox*>(QStringLiteral("frameYurutme"))->title(),
        QStringLiteral("Yürütme Listesi(Teneffüs)"));

    // This row decides which file plays below: index 2 gives Teneffüs-2.mp3.
    sayfa.lstSimdi()->setCurrentRow(2);
    EXPECT_EQ(calar->kuyruk().secili(), 2);
    EXPECT_TRUE(sayfa.findChild<QPushButton*>(QStringLiteral("cmdSave0"))->isEnabled());

    // The same action serves for play and pause, so its text is read again after each change of
    // state.
    QAction* play = sayfa.barPlayTusu(QStringLiteral("play"));
    ASSERT_TRUE(play->isEnabled());
    play->trigger();
    EXPECT_EQ(mediaPlayer.url(), QStringLiteral("/m/Teneffüs-2.mp3"));
    EXPECT_EQ(play->text(), QStringLiteral("Duraklat"));
    sayfa.barPlayTusu(QStringLiteral("stop"))->trigger();
    EXPECT_EQ(play->text(), QStringLiteral("Yürüt"));

    // The engine moves the level: the slider follows; the drop-down shows the volume frame.
    calar->sesBarAyarla(33);
    EXPECT_EQ(sayfa.sesBar()->value(), 33);
    // The opposite direction: a move of the slider has to reach both the player's volume and the
    // stored setting.
    sayfa.sesBar()->setValue(44);
    EXPECT_EQ(mediaPlayer.volume(), 44);
    EXPECT_EQ(baglam.ayar.slider2, 44);
    // The page itself is never shown here, so isVisible() would be false in both cases; isHidden()
    // tells the frame's own state.
    EXPECT_TRUE(sayfa.sesAyar()->isHidden());
    calar->barPlay_ButtonDropDown(QStringLiteral("ses"));
    EXPECT_FALSE(sayfa.sesAyar()->isHidden());

    // A click on the grey box clears it.
    auto* karisik = sayfa.findChild<QCheckBox*>(QStringLiteral("chkKarisik"));
    auto* sarki = sayfa.findChild<QCheckBox*>(QStringLiteral("chkSarki"));
    // Ticking both boxes is what produces the grey state: the second click, on chkSarki, turns the
    // already ticked chkKarisik partially checked.
    karisik->click();
    sarki->click();
    EXPECT_EQ(karisik->checkState(), Qt::PartiallyChecked);
    karisik->click();
    // The player and the box have to agree on the cleared state, and chkSarki keeps its tick, so
    // only the shuffle half of the combination is dropped.
    EXPECT_EQ(calar->chkKarisik(), 0);
    EXPECT_EQ(karisik->checkState(), Qt::Unchecked);
    EXPECT_EQ(sarki->checkState(), Qt::Checked);
}
