/*
 * Opens the break-length editor and the timetable finder, through the goster callback if given and
 * exec() otherwise, and forwards the remaining dialogs to digerleri_. Both ways into the editor
 * meet in tenefusCizelgesi, where editorAcik_ prevents a second one.
 */
#include "pencerelerlisteler.hpp"

#include "frmara.hpp"
#include "frmzil.hpp"
#include "yardimci.hpp"

#include <QSpinBox>
#include <algorithm>

namespace dorvale {

PencerelerListeler::PencerelerListeler(
    Baglam& baglam, Prompts& prompts, Baglantilar baglantilar, CizelgePencereleri* digerleri)
    : b_(baglam)
    , prompts_(prompts)
    , baglantilar_(std::move(baglantilar))
    , digerleri_(digerleri)
{ }

void PencerelerListeler::tenefusCizelgesiAc()
{
    tenefusCizelgesi(nullptr);
}

void PencerelerListeler::tenefusCizelgesiAcVarsayilanla(const QString& txtDef)
{
    tenefusCizelgesi(&txtDef);
}

void PencerelerListeler::tenefusCizelgesi(const QString* txtDef)
{
    if (editorAcik_) {
        // editor_ is still empty while the window is being constructed, though the flag is already
        // set.
        if (editor_)
            editor_->odaklan();
        return;
    }
    editorAcik_ = true;
    // Clears the flag on every way out, an exception included. Declared before the window, it is
    // destroyed after it, so the flag holds until the editor is gone.
    struct Kapanis {
        bool& acik;
        ~Kapanis() { acik = false; }
    } kapanis { editorAcik_ };
    FrmZil::Baglantilar z;
    z.dagit = baglantilar_.dagit;
    z.yardim = baglantilar_.yardim;
    z.goster = baglantilar_.goster;
    z.alanlar = baglantilar_.alanlar;
    FrmZil pencere(b_, prompts_, std::move(z), baglantilar_.ebeveyn);
    editor_ = &pencere;
    // A null txtDef leaves the editor's own value. Otherwise a number below 0 becomes 0, and one
    // above the box's maximum becomes that maximum.
    if (txtDef)
        pencere.txtDef->setValue(std::clamp(sayiOku(*txtDef), 0, pencere.txtDef->maximum()));
    if (baglantilar_.goster)
        baglantilar_.goster(pencere);
    else
        pencere.exec();
}

void PencerelerListeler::listeBulucuAc()
{
    kayitliCizelgeSec({});
}

void PencerelerListeler::kayitliCizelgeSec(const std::function<bool()>& birakilsin)
{
    FrmAra ara(b_, prompts_, 1, baglantilar_.ebeveyn);
    // An empty function, as listeBulucuAc passes, means the finder asks nothing before it replaces
    // the timetable.
    ara.bulucu().setSecimOnayi(birakilsin);
    if (baglantilar_.alanlar)
        QObject::connect(&ara, &FrmAra::alanlarIstendi, &ara, [this] { baglantilar_.alanlar(); });
    if (baglantilar_.goster)
        baglantilar_.goster(ara);
    else
        ara.exec();
}

void PencerelerListeler::okumaSaatleriAc()
{
    if (digerleri_)
        digerleri_->okumaSaatleriAc();
}

void PencerelerListeler::raporAc()
{
    if (digerleri_)
        digerleri_->raporAc();
}

void PencerelerListeler::sihirbazAc()
{
    if (digerleri_)
        digerleri_->sihirbazAc();
}

} // namespace dorvale
