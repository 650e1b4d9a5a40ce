#pragma once

#include "cizelgepencereleri.hpp"
#include "frmilk.hpp"
#include "haftalikrapor.hpp"

#include <QPointer>
#include <functional>

class QWidget;

namespace dorvale {

struct Baglam;
class Cizelge;
class Clock;
class FrmRapor;
class Prompts;
class Shell;

// The dialogs of the timetable page for the reading hours, the weekly report and the
// set-up wizard. The break-length editor and the list finder are passed on to `digerleri`
// (when set), so one object serves Cizelge::setPencereler.
class PencerelerDiger : public CizelgePencereleri {
public:
    PencerelerDiger(Baglam& baglam, Prompts& prompts, const Clock& saat, Shell* shell, Cizelge& cizelge,
        CizelgePencereleri* digerleri = nullptr);
    ~PencerelerDiger() override;

    // The window the modal dialogs belong to (the main window).
    void setSahip(QWidget* sahip) { sahip_ = sahip; }
    // What the wizard runs outside the timetable page: the settings save, the break-length
    // editor with a default break, the help topic.
    void setSihirbazIslemleri(FrmIlk::Islemler islemler) { sihirbaz_ = std::move(islemler); }
    void setDigerleri(CizelgePencereleri* digerleri) { digerleri_ = digerleri; }
    // The progress frame that the report fills under (the main window's cerLoad and
    // barLoad); without it the timetable page's own frame is used.
    struct Ilerleme {
        std::function<void(bool)> goster;
        std::function<void(int deger, int azami, const QString& metin)> deger;
    };
    void setIlerleme(Ilerleme ilerleme) { ilerleme_ = std::move(ilerleme); }

    void tenefusCizelgesiAc() override;
    bool tenefusCizelgesiAcik() const override { return digerleri_ && digerleri_->tenefusCizelgesiAcik(); }
    void listeBulucuAc() override;
    void kayitliCizelgeSec(const std::function<bool()>& birakilsin) override;
    // frmOkuma, modal.
    void okumaSaatleriAc() override;
    // frmRapor, maximised and modeless; while it is open it is only brought to the front.
    void raporAc() override;
    // frmIlk, modal.
    void sihirbazAc() override;

    FrmRapor* rapor() const { return rapor_; }
    // The report's table from the grid and the open hours as they stand.
    static HaftalikRapor::Tablo raporTablosu(
        const Baglam& baglam, const Cizelge& cizelge, const std::function<void(int adim)>& ilerle = {});

private:
    Baglam& b_;
    Prompts& prompts_;
    const Clock& saat_;
    Shell* shell_;
    Cizelge& cizelge_;
    CizelgePencereleri* digerleri_;
    QPointer<QWidget> sahip_;
    FrmIlk::Islemler sihirbaz_;
    QPointer<FrmRapor> rapor_;
    Ilerleme ilerleme_;
};

} // namespace dorvale
