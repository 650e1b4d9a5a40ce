/*
 * Builds a three-column grid of frames whose keys pass their own index to the bell engine: nine
 * for the built-in sounds, then five for the custom bells. The page keeps no playing state of its
 * own. A key press only calls the engine, and a caption changes when calmaDurumu comes back, so
 * sounds started elsewhere show here too. The custom file paths are read from the shared settings,
 * once at construction and again whenever the engine reports a change.
 */
#include "simdicalsayfasi.hpp"

#include "baglam.hpp"
#include "zilmotoru.hpp"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace dorvale {

// A caption's position is the index its frame hands to simdiCal, so reordering the list would put
// a caption over another sound. The constructor reads entries 0 to 8 and needs all nine.
QStringList SimdiCalSayfasi::basliklar()
{
    return { u"Öğrenci Derse Giriş Zili"_s, u"Öğrenci Ders Çıkış Zili"_s, u"Öğretmen Ders Giriş Zili"_s,
        u"Okuma Saati Müziği"_s, u"Saygı Duruşu ve İstiklal Marşı"_s, u"Onuncu Yıl Marşı"_s, u"İstiklal Marşı(Sözlü)"_s,
        u"İstiklal Marşı(Sözsüz)"_s, u"Siren"_s };
}

namespace {
QToolButton* tus(QWidget* ebeveyn, const QString& yazi, const QString& ipucu)
{
    auto* t = new QToolButton(ebeveyn);
    t->setText(yazi);
    t->setToolTip(ipucu);
    t->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return t;
}
} // namespace

SimdiCalSayfasi::SimdiCalSayfasi(ZilMotoru& motor, Baglam& baglam, QWidget* parent)
    : QWidget(parent)
    , motor_(motor)
    , b_(baglam)
{
    auto* duzen = new QGridLayout(this);
    const QStringList adlar = basliklar();
    for (int i = 0; i < 9; ++i) {
        auto* cerceve = new QGroupBox(adlar[i], this);
        auto* d = new QHBoxLayout(cerceve);
        barcal_[static_cast<size_t>(i)] = tus(cerceve, u"Şimdi Çal"_s, u"Parçayı Yürüt"_s);
        barcalDur_[static_cast<size_t>(i)] = tus(cerceve, u"Durdur"_s, u"Parçayı Durdur"_s);
        d->addWidget(barcal_[static_cast<size_t>(i)]);
        d->addWidget(barcalDur_[static_cast<size_t>(i)]);
        d->addStretch();
        // Fills the grid row by row: i = 5 lands in row 1, column 2, and the nine frames take rows
        // 0 to 2.
        duzen->addWidget(cerceve, i / 3, i % 3);
        connect(barcal_[static_cast<size_t>(i)], &QToolButton::clicked, this, [this, i] { motor_.simdiCal(i); });
        // The stop call carries no index, so the nine stop keys all do the same thing, whichever
        // frame they stand in.
        connect(barcalDur_[static_cast<size_t>(i)], &QToolButton::clicked, this, [this] { motor_.zilDurdur(); });
    }
    for (int i = 0; i < 5; ++i) {
        auto* cerceve = new QGroupBox(u"Özel Zil Sesi -%1"_s.arg(i + 1), this);
        auto* d = new QVBoxLayout(cerceve);
        auto* ust = new QHBoxLayout;
        ozelCal_[static_cast<size_t>(i)] = tus(cerceve, u"Şimdi Çal"_s, u"Parçayı Yürüt"_s);
        ozelDur_[static_cast<size_t>(i)] = tus(cerceve, u"Durdur"_s, u"Parçayı Durdur"_s);
        gozat_[static_cast<size_t>(i)] = tus(cerceve, u"Gözat..."_s, QString());
        ust->addWidget(ozelCal_[static_cast<size_t>(i)]);
        ust->addWidget(ozelDur_[static_cast<size_t>(i)]);
        ust->addStretch();
        ust->addWidget(gozat_[static_cast<size_t>(i)]);
        auto* etiket = new QLabel(cerceve);
        etiket->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // A long path is cut rather than widening the page; the tool tip names the file.
        etiket->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        etiket->setMinimumWidth(120);
        etiket->setMinimumHeight(etiket->fontMetrics().height() + 6); // a line's height while empty
        etiket->setTextInteractionFlags(Qt::TextSelectableByMouse);
        lblOzelZil_[static_cast<size_t>(i)] = etiket;
        d->addLayout(ust);
        d->addWidget(etiket);
        // Continues below the three rows above: i = 4 gives row 4, column 1.
        duzen->addWidget(cerceve, 3 + i / 3, i % 3);
        connect(ozelCal_[static_cast<size_t>(i)], &QToolButton::clicked, this,
            [this, i] { motor_.barOzelZil_ButtonClick(i, u"play"_s); });
        connect(ozelDur_[static_cast<size_t>(i)], &QToolButton::clicked, this,
            [this, i] { motor_.barOzelZil_ButtonClick(i, u"stop"_s); });
        connect(
            gozat_[static_cast<size_t>(i)], &QToolButton::clicked, this, [this, i] { motor_.btnGozatZil_Click(i); });
    }
    // Row 5 holds no frame; it takes the spare height so that the frames stay together at the top.
    duzen->setRowStretch(5, 1);

    // The index counts within the group that ozel names, so 3 may mean either toolbar. The range
    // checks keep an index outside its group from reaching the arrays. With this as context, the
    // connection ends with the page.
    connect(&motor_, &ZilMotoru::calmaDurumu, this, [this](bool ozel, int i, bool caliyor) {
        const QString yazi = caliyor ? u"Çalıyor..."_s : u"Şimdi Çal"_s;
        if (ozel && i >= 0 && i < 5)
            ozelCal_[static_cast<size_t>(i)]->setText(yazi);
        else if (!ozel && i >= 0 && i < 9)
            barcal_[static_cast<size_t>(i)]->setText(yazi);
    });
    // The signal's index is dropped, as refilling all five labels is cheap.
    connect(&motor_, &ZilMotoru::ozelZilDegisti, this, [this] { ozelZilleriGoster(); });
    ozelZilleriGoster();
}

// Needs the labels to exist, hence the call at the end of the constructor. An empty path gives an
// empty label and no tool tip.
void SimdiCalSayfasi::ozelZilleriGoster()
{
    for (int i = 0; i < 5; ++i) {
        const QString yol = b_.ayar.lblOzelZil[static_cast<size_t>(i)];
        lblOzelZil_[static_cast<size_t>(i)]->setText(yol);
        lblOzelZil_[static_cast<size_t>(i)]->setToolTip(QFileInfo(yol).fileName());
    }
}

} // namespace dorvale
