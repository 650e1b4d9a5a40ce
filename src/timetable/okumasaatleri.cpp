/*
 * Keeps the reading-hour entries in memory, with gecerli_ as the index of the current one or -1,
 * and moves them to and from the bell rows. Entries are told apart by their text, so the text from
 * girisMetni must be built the same way when adding and when loading. Edits touch only the list;
 * the database changes in kaydet alone, which reuses old rows before it adds new ones.
 */
#include "okumasaatleri.hpp"

#include "baglam.hpp"
#include "database.hpp"
#include "saatmetni.hpp"

using namespace Qt::StringLiterals;

namespace dorvale {

QString OkumaSaatleri::gunAdi(int gun)
{
    static const std::array<QString, 7> adlar { u"Pazartesi "_s, u"Salı"_s, u"Çarşamba"_s, u"Perşembe"_s, u"Cuma"_s,
        u"Cumartesi"_s, u"Pazar"_s };
    if (gun < 1 || gun > 7)
        return {};
    return adlar[static_cast<size_t>(gun - 1)];
}

QString OkumaSaatleri::girisMetni(const QString& saat, int gun)
{
    return saat + u'-' + gunAdi(gun);
}

void OkumaSaatleri::setGecerli(int i)
{
    // An index outside the list clears the selection instead of keeping the old one.
    gecerli_ = (i >= 0 && i < sayi()) ? i : -1;
}

void OkumaSaatleri::setAcik(int i, bool acik)
{
    if (i >= 0 && i < sayi())
        girisler_[i].acik = acik;
}

bool OkumaSaatleri::listeEkle(const QString& gelen, int index, const QString& saat, bool degistir, bool acik)
{
    if (index < 1 || index > 7 || !SaatMetni::dakika(saat))
        return false;
    // The current entry is compared too, so replacing it with its own text returns false and
    // leaves its tick alone.
    for (const Giris& g : std::as_const(girisler_))
        if (g.metin == gelen)
            return false;
    if (degistir) {
        if (gecerli_ < 0 || gecerli_ >= sayi())
            return false;
        girisler_[gecerli_] = Giris { gelen, index, saat, true };
        return true;
    }
    girisler_.append(Giris { gelen, index, saat, acik });
    return true;
}

void OkumaSaatleri::secilenGunlereEkle(const std::array<bool, 7>& gunler, const QString& saat, bool degistir)
{
    if (degistir && gecerli_ < 0)
        return;
    bool eklendi = false;
    for (int i = 0; i < 7; ++i) {
        if (!gunler[static_cast<size_t>(i)])
            continue;
        // Only adds are noted, since a replace keeps its place in the list and gecerli_ stays
        // right.
        if (listeEkle(girisMetni(saat, i + 1), i + 1, saat, degistir, true) && !degistir)
            eklendi = true;
    }
    if (eklendi)
        gecerli_ = sayi() - 1;
}

void OkumaSaatleri::listedenCikar()
{
    if (gecerli_ < 0 || gecerli_ >= sayi())
        return;
    girisler_.removeAt(gecerli_);
    if (girisler_.isEmpty())
        gecerli_ = -1;
    else
        gecerli_ = std::max(0, gecerli_ - 1);
}

void OkumaSaatleri::temizle()
{
    girisler_.clear();
    gecerli_ = -1;
}

void OkumaSaatleri::yukle()
{
    Recordset adoDers;
    adoBagla(adoDers, u"SELECT * FROM DersCzlg WHERE ziltip = ? AND silindi = 0 ORDER BY ID"_s, { OkumaSaati });
    // Filled aside and assigned at the end, so an error while reading leaves the entries and the
    // selection untouched.
    QList<Giris> yeni;
    for (int i = 0; i < adoDers.recordCount(); ++i) {
        bool ok = false;
        const int gun = adoDers.field(i, u"gunkod"_s).toInt(&ok);
        const auto saat = SaatMetni::depodanSaat(adoDers.field(i, u"saat"_s).toString());
        // A row that names no weekday or no time of day cannot be shown as an entry.
        if (!ok || gun < 1 || gun > 7 || !saat)
            continue;
        const QString metin = girisMetni(*saat, gun);
        const bool acik = adoDers.field(i, u"acik"_s).toInt() != 0;
        // Every switched-on row rings, whichever timetable wrote it: an entry that stands
        // for several rows shows ticked when one of them is.
        const auto var = std::find_if(yeni.begin(), yeni.end(), [&](const Giris& g) { return g.metin == metin; });
        // Rows of several timetables can give the same text; the first sets the place in the list,
        // later ones can only switch the tick on.
        if (var == yeni.end())
            yeni.append(Giris { metin, gun, *saat, acik });
        else
            var->acik = var->acik || acik;
    }
    girisler_ = yeni;
    gecerli_ = girisler_.isEmpty() ? -1 : 0;
}

void OkumaSaatleri::kaydet(qint16 listeId) const
{
    Islem islem;
    try {
        // Marking comes first so that the query below finds all rows of this kind, those removed
        // earlier included, as places to write into.
        sqlYurut(u"UPDATE DersCzlg SET silindi = 1 WHERE ziltip = ?"_s, { OkumaSaati });
    } catch (const DbError& e) {
        throw DbError(u"Okuma saatleri kaldırılamadı"_s, e.ayrinti()); // the caller's box shows it
    }
    Recordset adoCtrl;
    adoBagla(adoCtrl, u"SELECT * FROM DersCzlg WHERE ziltip = ? AND silindi <> 0 ORDER BY ID"_s, { OkumaSaati });
    for (int i = 0; i < sayi(); ++i) {
        const Giris& g = girisler_[i];
        // With five old rows and three entries, the first three rows are reused and two stay
        // removed; with seven entries, two rows are added.
        const int satir = i < adoCtrl.recordCount() ? i : adoCtrl.addNew();
        adoCtrl.setField(satir, u"listeId"_s, listeId);
        adoCtrl.setField(satir, u"gunkod"_s, g.gun);
        adoCtrl.setField(satir, u"derskod"_s, 0);
        adoCtrl.setField(satir, u"saat"_s, g.saat);
        adoCtrl.setField(satir, u"ziltip"_s, OkumaSaati);
        adoCtrl.setField(satir, u"acik"_s, g.acik ? 1 : 0);
        // Brings a reused row back; without it the row would keep the mark set above and yukle
        // would pass over it.
        adoCtrl.setField(satir, u"silindi"_s, 0);
    }
    // Must come before the commit, so that the rows written belong to the same transaction as the
    // marking.
    adoCtrl.update();
    islem.commit();
}

} // namespace dorvale
