#pragma once

#include <functional>

namespace dorvale {

// The dialogs that the timetable page opens: the break-length editor, the list finder for
// timetables, the reading-hour editor and the weekly report. Each does nothing until the
// dialog is there.
class CizelgePencereleri {
public:
    virtual ~CizelgePencereleri() = default;
    // frmZil, modal; a list saved or chosen there is active when it returns.
    virtual void tenefusCizelgesiAc() { }
    // frmZil is open now (a distribution was started from inside it); tenefusCizelgesiAc
    // then brings that editor to the front instead of opening another.
    virtual bool tenefusCizelgesiAcik() const { return false; }
    // frmAra for timetables (frmtip 1), modal.
    virtual void listeBulucuAc() { }
    // The same, asking `birakilsin` before a chosen timetable replaces the grid.
    virtual void kayitliCizelgeSec(const std::function<bool()>& birakilsin)
    {
        (void)birakilsin;
        listeBulucuAc();
    }
    // frmOkuma, modal; its save sets Baglam::yenilenecek.
    virtual void okumaSaatleriAc() { }
    // frmRapor, modeless.
    virtual void raporAc() { }
    // frmIlk, the set-up wizard, modal.
    virtual void sihirbazAc() { }
};

} // namespace dorvale
