/*
 * Opens the reading-hour, report and wizard windows and forwards the other dialogs to digerleri_,
 * doing nothing when that is null. The reading hours and the wizard are local objects that live
 * until their exec() returns. The report is modeless and outlives the call, so rapor_ tracks it
 * through a QPointer that empties itself when the window is destroyed.
 */
#include "pencerelerdiger.hpp"

#include "baglam.hpp"
#include "cizelge.hpp"
#include "cizelgesayfasi.hpp"
#include "clock.hpp"
#include "frmokuma.hpp"
#include "frmrapor.hpp"

#include <QTableWidget>

namespace dorvale {

PencerelerDiger::PencerelerDiger(
    Baglam& baglam, Prompts& prompts, const Clock& saat, Shell* shell, Cizelge& cizelge, CizelgePencereleri* digerleri)
    : b_(baglam)
    , prompts_(prompts)
    , saat_(saat)
    , shell_(shell)
    , cizelge_(cizelge)
    , digerleri_(digerleri)
{ }

PencerelerDiger::~PencerelerDiger()
{
    // The pointer is null if the user has closed the report already, and deleting null does
    // nothing.
    delete rapor_.data();
}

void PencerelerDiger::tenefusCizelgesiAc()
{
    if (digerleri_)
        digerleri_->tenefusCizelgesiAc();
}

void PencerelerDiger::listeBulucuAc()
{
    if (digerleri_)
        digerleri_->listeBulucuAc();
}

void PencerelerDiger::kayitliCizelgeSec(const std::function<bool()>& birakilsin)
{
    if (digerleri_)
        digerleri_->kayitliCizelgeSec(birakilsin);
}

void PencerelerDiger::okumaSaatleriAc()
{
    FrmOkuma frm(b_, prompts_, saat_, sahip_);
    // An editor whose entries did not load is not shown.
    if (!frm.yuklendi())
        return;
    frm.exec();
}

HaftalikRapor::Tablo PencerelerDiger::raporTablosu(
    const Baglam& baglam, const Cizelge& cizelge, const std::function<void(int adim)>& ilerle)
{
    HaftalikRapor::Girdi g;
    g.kurumAdi = baglam.ayar.kurumAdi;
    // Pointers, not copies: the grid and the open hours must stay alive until olustur returns.
    g.hucreler = &cizelge.hucreler();
    g.acikSaatler = &baglam.acikSaatler;
    if (const CizelgeSayfasi* s = cizelge.sayfa()) {
        // Lesson names come from column 0 of the page, with r both the grid row and the array
        // index. Without a page or an item the name keeps its initial value.
        for (int r = 1; r <= HaftalikRapor::kDersSayisi; ++r)
            if (const QTableWidgetItem* it = s->liste->item(r, 0))
                g.dersAdlari[static_cast<size_t>(r)] = it->text();
    }
    return HaftalikRapor::olustur(g, ilerle);
}

void PencerelerDiger::raporAc()
{
    // An open report is raised as it stands; its table is not built again until it has been
    // closed.
    if (rapor_) {
        rapor_->showMaximized();
        rapor_->raise();
        rapor_->activateWindow();
        return;
    }
    // The report fills under the progress frame, one step per cell.
    Ilerleme ilerleme = ilerleme_;
    if (!ilerleme.goster)
        ilerleme.goster = [this](bool g) { cizelge_.yuklemeCercevesi(g); };
    if (!ilerleme.deger)
        ilerleme.deger = [this](int d, int a, const QString& m) { cizelge_.yuklemeIlerleme(d, a, m); };
    constexpr int azami = HaftalikRapor::kAdimSayisi;
    ilerleme.goster(true);
    ilerleme.deger(0, azami, HaftalikRapor::ilerlemeMetni(0, azami));
    const HaftalikRapor::Tablo tablo = raporTablosu(b_, cizelge_,
        [&ilerleme](int adim) { ilerleme.deger(adim, azami, HaftalikRapor::ilerlemeMetni(adim, azami)); });
    ilerleme.goster(false);
    rapor_ = new FrmRapor(tablo, saat_.now().date(), prompts_, shell_, sahip_);
    // Closing destroys the window, which empties rapor_ and lets the next call build a new report.
    rapor_->setAttribute(Qt::WA_DeleteOnClose);
    rapor_->showMaximized();
}

void PencerelerDiger::sihirbazAc()
{
    // Also a copy: the fallback is not kept in sihirbaz_. It ignores the break length it is
    // handed.
    FrmIlk::Islemler islemler = sihirbaz_;
    // Without an editor that takes a default break, the plain break-length editor opens.
    if (!islemler.tenefusDuzenleyici)
        islemler.tenefusDuzenleyici = [this](const QString&) { tenefusCizelgesiAc(); };
    FrmIlk frm(b_, prompts_, cizelge_, std::move(islemler), sahip_);
    frm.exec();
}

} // namespace dorvale
