/*
 * Shows the device's two wave-out levels as sliders and passes each user move on to the device and
 * to the levels kept in Baglam. A request from the engine builds a dialog, and ac fills it through
 * yukle before showing it. The ayarlaniyor_ flag separates slider changes made by code from those
 * of the user, so only the latter reach sesAyar.
 */
#include "frmses.hpp"

#include "baglam.hpp"
#include "prompts.hpp"
#include "systemvolume.hpp"
#include "zilmotoru.hpp"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QSlider>

using namespace Qt::StringLiterals;

namespace dorvale {

FrmSes::FrmSes(Baglam& baglam, SystemVolume& ses, Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , b_(baglam)
    , ses_(ses)
    , prompts_(prompts)
{
    setWindowTitle(u"Gelişmiş Ses Ayarı"_s);
    setModal(true);
    auto* duzen = new QGridLayout(this);
    const QString adlar[] = { u"Sol"_s, u"Sağ"_s };
    for (int i = 0; i < 2; ++i) {
        etiket_[static_cast<size_t>(i)] = new QLabel(adlar[i], this);
        auto* s = new QSlider(Qt::Horizontal, this);
        s->setRange(0, 65535);
        s->setTickInterval(6554);
        s->setTickPosition(QSlider::TicksBelow);
        s->setMinimumWidth(290);
        slider_[static_cast<size_t>(i)] = s;
        duzen->addWidget(etiket_[static_cast<size_t>(i)], i, 0);
        duzen->addWidget(s, i, 1);
        connect(s, &QSlider::valueChanged, this, [this, i] {
            if (!ayarlaniyor_)
                sesAyar(i);
        });
    }
    check1_ = new QCheckBox(u"Göstergeler birlikte hareket etsin"_s, this);
    check1_->setChecked(true);
    duzen->addWidget(check1_, 2, 0, 1, 2);
}

bool FrmSes::yukle()
{
    if (ses_.deviceCount() <= 0) {
        prompts_.message(u"Tanımlı ses kartı bulunamadı"_s, Prompts::Icon::None, Prompts::Buttons::Ok, QString());
        return false;
    }
    const SystemVolume::Caps c = ses_.caps();
    const bool sagGorunur = c.channels != 0 && c.volume && c.lrVolume;
    const bool solGorunur = c.volume;
    slider_[0]->setVisible(solGorunur);
    etiket_[0]->setVisible(solGorunur);
    slider_[1]->setVisible(sagGorunur);
    etiket_[1]->setVisible(sagGorunur);
    const quint32 d = ses_.waveVolume();
    // Without the flag and with the box ticked, loading left 65535 and right 32768 would run
    // sesAyar twice and leave both at 32768, on the device too.
    ayarlaniyor_ = true;
    slider_[0]->setValue(static_cast<int>(d & 0xFFFFu));
    slider_[1]->setValue(static_cast<int>(d >> 16));
    ayarlaniyor_ = false;
    return true;
}

void FrmSes::ac()
{
    if (!yukle())
        return;
    exec();
}

void FrmSes::sesAyar(int index)
{
    index &= 1;
    if (!ses_.caps().volume)
        return; // the dialog changes nothing on a device without volume control
    // The flag keeps the copied value from calling sesAyar again, so one move makes one device
    // write.
    if (check1_->isChecked()) {
        ayarlaniyor_ = true;
        slider_[static_cast<size_t>(1 - index)]->setValue(slider_[static_cast<size_t>(index)]->value());
        ayarlaniyor_ = false;
    }
    const int sol = slider_[0]->value();
    const int sag = slider_[1]->value();
    // The slider range keeps both values within 16 bits: right 32768 and left 65535 pack to
    // 0x8000FFFF, the layout yukle splits.
    ses_.setWaveVolume((static_cast<quint32>(sag) << 16) | static_cast<quint32>(sol));
    b_.sag = sag;
    b_.sol = sol;
}

void FrmSes::baglan(ZilMotoru& motor, Baglam& baglam, SystemVolume& ses, Prompts& prompts, QWidget* parent)
{
    QPointer<QWidget> ebeveyn(parent);
    // The context object ends the connection when it is destroyed; the captured references must
    // live as long as the connection does.
    QObject::connect(&motor, &ZilMotoru::sesAyariIstendi, parent ? static_cast<QObject*>(parent) : &motor,
        [&baglam, &ses, &prompts, ebeveyn] {
            FrmSes d(baglam, ses, prompts, ebeveyn);
            d.ac();
        });
}

} // namespace dorvale
