/*
 * Keeps two row lists for one kind of saved list: tum_ as read from the database, and gorunen_,
 * the part that passes the search. yukle fills both and ara rebuilds gorunen_ from tum_, so a
 * shorter search text brings rows back. Accepting and deleting take a row number in gorunen_,
 * write to the database first, then update the shared Baglam, and last run the callbacks that
 * reload other windows. Database errors end in a message box here and are not passed to the
 * caller.
 */
#include "listebulucu.hpp"

#include "baglam.hpp"
#include "cizelgedeposu.hpp"
#include "database.hpp"
#include "kayit.hpp"
#include "prompts.hpp"
#include "tenefuslistesi.hpp"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {

const QLocale& turkce()
{
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    return tr;
}

} // namespace

ListeBulucu::ListeBulucu(Baglam& baglam, Prompts& prompts, int frmtip, Baglantilar baglantilar)
    : b_(baglam)
    , prompts_(prompts)
    , frmtip_(frmtip)
    , baglantilar_(std::move(baglantilar))
{ }

QString ListeBulucu::gridBasligi() const
{
    return u"Kayıtlı "_s + (frmtip_ == dersListesi ? u" Ders"_s : u"Tenefüs"_s) + u" Listeleri"_s;
}

void ListeBulucu::hata(const QString& metin)
{
    prompts_.message(metin, Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Hata"_s);
}

void ListeBulucu::cagir(const std::function<void()>& f)
{
    // A callback that was not supplied is skipped. A DbError from one is only shown: the choice or
    // deletion before it is already stored and is not undone.
    if (!f)
        return;
    try {
        f();
    } catch (const DbError& e) {
        hata(QString::fromStdString(e.what()));
    }
}

void ListeBulucu::yukle()
{
    tum_.clear();
    gorunen_.clear();
    try {
        QSqlQuery q(Database::baglanti());
        q.setForwardOnly(true);
        // A list marked deleted (by an older version) is neither rung nor offered.
        if (!q.prepare(u"SELECT ID, listeAdi, aciklama FROM listeler WHERE listeTipi=? AND silindi=0 ORDER BY ID"_s))
            throw DbError::surucuden(q.lastError());
        // The kind is the only filter, so timetables and break-length lists share this table and
        // are told apart by listeTipi.
        q.addBindValue(frmtip_);
        if (!q.exec())
            throw DbError::surucuden(q.lastError());
        while (q.next())
            tum_.append(Satir { static_cast<qint16>(q.value(u"ID"_s).toInt()), q.value(u"listeAdi"_s).toString(),
                q.value(u"aciklama"_s).toString() });
        q.finish();
    } catch (const DbError& e) {
        // Rows read before the failure are dropped, so a partial list is not offered as if it were
        // whole.
        tum_.clear();
        hata(u"Kayıtlı listeler okunamadı."_s + satirSonu() + QString::fromStdString(e.what()));
    }
    gorunen_ = tum_;
}

bool ListeBulucu::onEkUyar(const QString& ad, const QString& aranan)
{
    return turkce().toLower(ad).startsWith(turkce().toLower(aranan));
}

void ListeBulucu::ara(const QString& metin)
{
    gorunen_ = tum_;
    // Tested before trimming: text made only of blanks goes on as an empty prefix, which matches
    // every row that has a name. Rows with a null name appear only when the search is empty.
    if (metin.isEmpty())
        return;
    const QString aranan = metin.trimmed();
    QList<Satir> r;
    for (const Satir& s : std::as_const(tum_))
        if (!s.ad.isNull() && onEkUyar(s.ad, aranan))
            r.append(s);
    gorunen_ = r;
}

bool ListeBulucu::aktifMi(qint16 id) const
{
    // Each kind has its own active id in Baglam, so the same number in the other kind does not
    // count.
    return id == (frmtip_ == dersListesi ? b_.dersListeId : b_.tenefusListeId);
}

bool ListeBulucu::btnTamam_Click(int satir)
{
    if (gorunen_.isEmpty()) {
        prompts_.message(u"Listede Kayıt Yok"_s, Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Vantoro Dorvale"_s);
        return false;
    }
    // The number counts the rows shown, not those in tum_: with a search that leaves two rows, 1
    // is the second of these. value() returns a copy, so s does not depend on the list afterwards.
    const Satir s = gorunen_.value(satir, gorunen_.first());
    if (frmtip_ == dersListesi) {
        // The same timetable too: it is loaded again from what is stored.
        if (secimOnayi_ && !secimOnayi_())
            return false;
        try {
            // The stored choice is written before Baglam changes. If the write fails, the old list
            // stays active in memory and the dialog stays open.
            CizelgeDeposu::dersayarKaydet(s.id);
        } catch (const DbError& e) {
            hata(u"Seçilen çizelge etkinleştirilemedi."_s + satirSonu() + QString::fromStdString(e.what()));
            return false;
        }
        b_.dersListeId = s.id;
        b_.dersListeAdi = s.ad;
        // Both ids are set by now, so the reload behind alanlar already sees the new timetable.
        // Hiding comes first because that reload follows at once.
        cagir(baglantilar_.gizle);
        cagir(baglantilar_.alanlar);
    } else if (frmtip_ == tenefusListesi) {
        try {
            TenefusListesi::tenefusayarKaydet(s.id);
        } catch (const DbError& e) {
            hata(u"Seçilen liste etkinleştirilemedi."_s + satirSonu() + QString::fromStdString(e.what()));
            return false;
        }
        b_.tenefusListeId = s.id;
        b_.tenefusListeAdi = s.ad;
        cagir(baglantilar_.ayarYukle);
    }
    return true;
}

void ListeBulucu::btnSil_Click(int satir)
{
    if (gorunen_.isEmpty()) {
        prompts_.message(u"Silinecek Kayıt Yok"_s, Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Kayıt Sil"_s);
        return;
    }
    const Satir s = gorunen_.value(satir, gorunen_.first());
    if (prompts_.message(s.ad + satirSonu() + u"Bu ayarları silmek istediğinize emin misiniz?"_s,
            Prompts::Icon::Question, Prompts::Buttons::YesNo, u"Sil"_s)
        != Prompts::Yes)
        return;
    // Worked out once, before the deletion: the second question, the stored setting and the update
    // of Baglam all depend on the same answer.
    const bool aktif = aktifMi(s.id);
    if (aktif
        && prompts_.message(u"Silmeye çalıştığınız kayıt şu anda aktif olarak kullanılmaktadır."_s + satirSonu()
                   + u"Devam etmek istediğinize eminmisiniz"_s,
               Prompts::Icon::Question, Prompts::Buttons::YesNo, u"Kayıt Sil"_s)
            != Prompts::Yes)
        return;

    // The stored active list and the header go together, or neither does. Only the header
    // goes: the list's rows stay where they are.
    try {
        Islem islem;
        if (aktif) {
            if (frmtip_ == dersListesi)
                CizelgeDeposu::dersayarKaydet(0);
            else
                TenefusListesi::tenefusayarKaydet(0);
        }
        QSqlQuery q(Database::baglanti());
        if (!q.prepare(u"DELETE FROM listeler WHERE ID=? AND listeTipi=?"_s))
            throw DbError::surucuden(q.lastError());
        q.addBindValue(s.id);
        q.addBindValue(frmtip_);
        if (!q.exec())
            throw DbError::surucuden(q.lastError());
        q.finish();
        // Reached only when each statement has succeeded; a DbError jumps past it to the message.
        islem.commit();
    } catch (const DbError& e) {
        hata(u"Kayıt silinemedi."_s + satirSonu() + QString::fromStdString(e.what()));
        return;
    }

    // Baglam is cleared only after the commit, so a failed deletion leaves the active id in memory
    // as it was.
    if (aktif) {
        if (frmtip_ == dersListesi) {
            b_.dersListeId = 0;
            cagir(baglantilar_.alanlar);
        } else {
            b_.tenefusListeId = 0;
            cagir(baglantilar_.ayarYukle);
        }
    }
    yukle();
}

} // namespace dorvale
