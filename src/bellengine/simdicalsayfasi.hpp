#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QToolButton;

namespace dorvale {

struct Baglam;
class ZilMotoru;

// The page "Şimdi Çal [F10]": one frame per sound kind with "Şimdi Çal" and "Durdur", and
// the five custom bells with their files. Every action goes to the engine; the captions
// follow its signals.
class SimdiCalSayfasi : public QWidget {
    Q_OBJECT
public:
    SimdiCalSayfasi(ZilMotoru& motor, Baglam& baglam, QWidget* parent = nullptr);

    // Frame captions of the kinds 0..8, in kind order.
    static QStringList basliklar();

    QToolButton* calTusu(int zilIndex) const { return barcal_[static_cast<size_t>(zilIndex)]; }
    QToolButton* durTusu(int zilIndex) const { return barcalDur_[static_cast<size_t>(zilIndex)]; }
    QToolButton* ozelCalTusu(int index) const { return ozelCal_[static_cast<size_t>(index)]; }
    QToolButton* ozelDurTusu(int index) const { return ozelDur_[static_cast<size_t>(index)]; }
    QToolButton* gozatTusu(int index) const { return gozat_[static_cast<size_t>(index)]; }
    QLabel* lblOzelZil(int index) const { return lblOzelZil_[static_cast<size_t>(index)]; }

    // Shows the custom bells' files from the settings (after a settings load).
    void ozelZilleriGoster();

private:
    ZilMotoru& motor_;
    Baglam& b_;
    std::array<QToolButton*, 9> barcal_ {};
    std::array<QToolButton*, 9> barcalDur_ {};
    std::array<QToolButton*, 5> ozelCal_ {};
    std::array<QToolButton*, 5> ozelDur_ {};
    std::array<QToolButton*, 5> gozat_ {};
    std::array<QLabel*, 5> lblOzelZil_ {};
};

} // namespace dorvale
