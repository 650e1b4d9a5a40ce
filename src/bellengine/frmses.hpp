#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QSlider;
class QLabel;

namespace dorvale {

struct Baglam;
class Prompts;
class SystemVolume;
class ZilMotoru;

// "Gelişmiş Ses Ayarı": the left and right wave-out levels of the sound card, which become
// the levels the sound gate restores when it opens.
class FrmSes : public QDialog {
    Q_OBJECT
public:
    FrmSes(Baglam& baglam, SystemVolume& ses, Prompts& prompts, QWidget* parent = nullptr);

    // Prepares the sliders from the device. With no sound card: the message, and false
    // (the dialog is not shown; the program goes on).
    bool yukle();
    // yukle, then shows the dialog modally.
    void ac();
    // Applies the sliders to the device and to the saved levels (Index 0 left, 1 right).
    void sesAyar(int index);

    QSlider* slider(int index) const { return slider_[static_cast<size_t>(index & 1)]; }
    QCheckBox* check1() const { return check1_; }

    // Opens the dialog whenever the engine is asked for it (the bell settings' toolbar).
    static void baglan(ZilMotoru& motor, Baglam& baglam, SystemVolume& ses, Prompts& prompts, QWidget* parent);

private:
    Baglam& b_;
    SystemVolume& ses_;
    Prompts& prompts_;
    std::array<QSlider*, 2> slider_ {};
    std::array<QLabel*, 2> etiket_ {};
    QCheckBox* check1_ = nullptr;
    bool ayarlaniyor_ = false;
};

} // namespace dorvale
