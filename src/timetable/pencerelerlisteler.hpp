#pragma once

#include "cizelgepencereleri.hpp"

#include <QPointer>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace dorvale {

struct Baglam;
class FrmZil;
class Prompts;

// The timetable page's dialogs for lists: the break-length editor (frmZil) and the list
// finder for timetables (frmAra, frmtip 1). The other dialogs (reading hours, report,
// set-up wizard) go to `digerleri` when one is given.
class PencerelerListeler : public CizelgePencereleri {
public:
    struct Baglantilar {
        // The timetable page's distribution (Cizelge::btnDagit_Click).
        std::function<void()> dagit;
        // The main window's full reload (alanlar): a timetable was chosen or the active one
        // deleted in a finder.
        std::function<void()> alanlar;
        // Opens the help pages at a context number (F1 in the editor: 10006).
        std::function<void(int)> yardim;
        // Shows a dialog modally; exec() when not given. Tests drive the dialog here.
        std::function<void(QDialog&)> goster;
        // Parent of the dialogs (the main window), for centring.
        QWidget* ebeveyn = nullptr;
    };

    PencerelerListeler(
        Baglam& baglam, Prompts& prompts, Baglantilar baglantilar, CizelgePencereleri* digerleri = nullptr);

    // frmZil, modal; a list saved or chosen there is active when it returns. While the
    // editor is already open it only brings that editor to the front.
    void tenefusCizelgesiAc() override;
    bool tenefusCizelgesiAcik() const override { return editorAcik_; }
    // The set-up wizard's way in: `txtDef` shows the wizard's break length instead of the
    // settings' default break.
    void tenefusCizelgesiAcVarsayilanla(const QString& txtDef);
    // frmAra for timetables, modal. The caller rebuilds today's bells afterwards.
    void listeBulucuAc() override;
    void kayitliCizelgeSec(const std::function<bool()>& birakilsin) override;

    // Where the reading hours, the report and the wizard go (may be set after construction).
    void setDigerleri(CizelgePencereleri* digerleri) { digerleri_ = digerleri; }

    void okumaSaatleriAc() override;
    void raporAc() override;
    void sihirbazAc() override;

private:
    void tenefusCizelgesi(const QString* txtDef);

    Baglam& b_;
    Prompts& prompts_;
    Baglantilar baglantilar_;
    CizelgePencereleri* digerleri_;
    // The editor is open: a distribution started from it that asks for break lengths
    // finds the editor already there instead of opening a second one.
    bool editorAcik_ = false;
    QPointer<FrmZil> editor_;
};

} // namespace dorvale
