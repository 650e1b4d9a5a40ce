#include "ayardeposu.hpp"

#include "baglam.hpp"
#include "database.hpp"
#include "kayit.hpp"
#include "programfolder.hpp"
#include "schema.hpp"
#include "yardimci.hpp"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {

// Columns that older settings tables lack, with the type this program gives them.
struct EkAlan {
    const char16_t* ad;
    const char16_t* tur;
};
constexpr EkAlan kEkAlanlar[] = {
    { u"okuzil", u"INTEGER NOT NULL DEFAULT 0" },
    { u"okuZilPath", u"TEXT" },
    { u"okuSure", u"INTEGER" },
    { u"kurumAdi", u"TEXT" },
    { u"guncellemeAdresi", u"TEXT" },
    { u"webAdresi", u"TEXT" },
    { u"iletisimAdresi", u"TEXT" },
};

constexpr const char16_t* kZilAlan[4] = { u"grszil", u"ckszil", u"ogrzil", u"okuzil" };
constexpr const char16_t* kYolAlan[4] = { u"grsZilPath", u"cksZilPath", u"ogrZilPath", u"okuZilPath" };
constexpr const char16_t* kSureAlan[4] = { u"GrsSure", u"CksSure", u"OGRSure", u"okuSure" };
constexpr const char16_t* kZilDosya[4]
    = { u"/zil/giris.mp3", u"/zil/cikis.mp3", u"/zil/ogretmen.mp3", u"/zil/okuma.mp3" };
constexpr const char16_t* kGunler[7]
    = { u"Pazartesi", u"Salı", u"Çarşamba", u"Perşembe", u"Cuma", u"Cumartesi", u"Pazar" };

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

// A whole number of a column: nothing when it is NULL or no number.
std::optional<qint64> sayi(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    bool ok = false;
    // A real number is converted rounded: 3.5 would read as list 4.
    const qint64 n = v.typeId() == QMetaType::Double ? 0 : v.toLongLong(&ok);
    if (ok)
        return n;
    const double d = v.toDouble(&ok);
    if (ok && std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
        return static_cast<qint64>(d);
    return std::nullopt;
}

std::optional<int> aralik(const QVariant& v, qint64 enAz, qint64 enCok)
{
    const auto n = sayi(v);
    if (!n || *n < enAz || *n > enCok)
        return std::nullopt;
    return static_cast<int>(*n);
}

int aralikYaDa(const QVariant& v, qint64 enAz, qint64 enCok, int varsayilan)
{
    return aralik(v, enAz, enCok).value_or(varsayilan);
}

// A Yes/No column: non-zero is Yes; NULL (older files) is No.
bool evet(const QVariant& v)
{
    if (const auto n = sayi(v))
        return *n != 0;
    const QString t = v.toString().trimmed();
    return t.compare(u"true"_s, Qt::CaseInsensitive) == 0 || t.compare(u"yes"_s, Qt::CaseInsensitive) == 0;
}

// A list ID of the settings row: an empty column is no list (0). A value that cannot be a
// list's ID (below 1, text, beyond 16 bits) is not "no list" either: it is kept as -1, which
// names no list, so that the load says the list is missing and a save creates none.
qint16 listeKimligi(const QVariant& v)
{
    if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty())
        return 0;
    const auto id = aralik(v, 0, 32767);
    return id ? static_cast<qint16>(*id) : qint16(-1);
}

QString sayiMetni(const QVariant& v, qint64 enAz, qint64 enCok, int varsayilan)
{
    return QString::number(aralikYaDa(v, enAz, enCok, varsayilan));
}

QString saatYaDa(const QVariant& v)
{
    const QString t = AyarDeposu::saatMetni(v);
    return t.isEmpty() ? u"00:00"_s : t;
}

// The time a box shows when it is a valid time, else "00:00".
QString kutuSaati(const QString& metin)
{
    return AyarDeposu::gecerliSaat(metin) ? metin : u"00:00"_s;
}

int evetHayir(bool b)
{
    return b ? 1 : 0;
}

// Bell row `sira` (0 = first, by ID) of a kind; added when the kind has exactly `sira` rows.
void zilSatiriYaz(int tip, int sira, int gunkod, const QString& saat, bool acik, qint16 listeId)
{
    Recordset r;
    adoBagla(r, u"select * from DersCzlg where ziltip=? order by ID"_s, { tip });
    int satir = sira;
    if (r.recordCount() == sira)
        satir = r.addNew();
    else if (r.recordCount() < sira)
        throw DbError("DersCzlg: eksik zil satırı");
    r.setField(satir, u"gunkod"_s, gunkod);
    r.setField(satir, u"ziltip"_s, tip);
    r.setField(satir, u"acik"_s, evetHayir(acik));
    r.setField(satir, u"listeId"_s, listeId);
    r.setField(satir, u"derskod"_s, 0);
    r.setField(satir, u"saat"_s, saat);
    if (r.field(satir, u"silindi"_s).isNull())
        r.setField(satir, u"silindi"_s, 0);
    r.update();
}

void dword(const QString& ad, qint32 deger)
{
    regDwordYaz(RegKok::CurrentUser, ayarAnahtari(), ad, deger);
}

std::optional<bool> secenek(const QString& ad)
{
    return AyarDeposu::secenekDegeri(regDwordOku(RegKok::CurrentUser, ayarAnahtari(), ad));
}

} // namespace

QString AyarDeposu::ilkCizelgeAdi()
{
    return u"Başlangıç Ayarları"_s;
}

QString AyarDeposu::ilkCizelgeAciklama()
{
    return u"İlk Yapılan Ayarlamalar"_s;
}

QString AyarDeposu::varsayilanZilYolu(int tur)
{
    if (tur < 0 || tur > 3)
        return {};
    return programKlasoru() + s(kZilDosya[tur]);
}

QString AyarDeposu::gunAdi(int gun)
{
    return gun >= 0 && gun < 7 ? s(kGunler[gun]) : QString();
}

void AyarDeposu::alanCtrl()
{
    try {
        Recordset alanlar;
        adoBagla(alanlar, u"PRAGMA table_info(ayarlar)"_s);
        if (alanlar.isEmpty())
            return; // no table: the load reports that
        QStringList var;
        for (int i = 0; i < alanlar.recordCount(); ++i)
            var << alanlar.field(i, u"name"_s).toString().toLower();
        for (const EkAlan& e : kEkAlanlar) {
            if (var.contains(s(e.ad).toLower()))
                continue;
            sqlCalistirKapat(u"ALTER TABLE ayarlar ADD COLUMN "_s + s(e.ad) + u' ' + s(e.tur));
        }
    } catch (const DbError&) {
        // The load's own read reports a database that cannot be opened.
    }
}

std::optional<AyarSatiri> AyarDeposu::satirOku()
{
    Recordset r;
    adoBagla(r, u"select * from ayarlar order by id"_s);
    if (r.isEmpty())
        return std::nullopt;
    auto f = [&r](const QString& ad) { return r.field(0, ad); };

    AyarSatiri a;
    a.hata = evet(f(u"hata"_s));
    a.aktif = evet(f(u"aktif"_s));
    a.ogrzilsure = sayiMetni(f(u"ogrzilsure"_s), 0, kAzamiSaniye, kOgrZilSure);
    // The lengths in the one range their boxes hold on every page.
    a.tenefus = sayiMetni(f(u"tenefus"_s), 0, kAzamiDakika, kTenefus);
    a.dersSuresi = aralikYaDa(f(u"ders"_s), 0, kAzamiDers, kDers);
    a.ders = QString::number(a.dersSuresi);
    for (int i = 0; i < 4; ++i) {
        a.zil[i] = evet(f(s(kZilAlan[i])));
        const QVariant yol = f(s(kYolAlan[i]));
        a.zilYolu[i] = yol.isNull() || yol.toString().trimmed().isEmpty() ? varsayilanZilYolu(i) : yol.toString();
        a.zilSure[i] = sayiMetni(f(s(kSureAlan[i])), 0, kAzamiSaniye, kZilSure[i]);
    }
    a.yayin = evet(f(u"yayin"_s));
    if (const auto id = sayi(f(u"yayinlisteId"_s)))
        a.yayinlisteId = static_cast<int>(std::clamp<qint64>(*id, INT_MIN, INT_MAX));
    for (int k = 0; k < 4; ++k) {
        const QString n = QString::number(k + 1);
        a.mars[k] = evet(f(u"mars"_s + n));
        a.marsGun[k] = aralikYaDa(f(u"mars"_s + n + u"gun"_s), -1, 6, -1);
        a.marsSaat[k] = saatYaDa(f(u"mars"_s + n + u"saat"_s));
    }
    a.sozluMars = evet(f(u"sozlumars"_s));
    a.sinav = evet(f(u"sinav"_s));
    a.bslsaat = saatYaDa(f(u"bslsaat"_s));
    a.btssaat = saatYaDa(f(u"btssaat"_s));
    a.dersayarId = listeKimligi(f(u"dersayarId"_s));
    if (a.dersayarId == 0) {
        // No active timetable in a file that holds timetables: one of them was lost from the
        // settings, which is said like any other list the settings name and cannot find. It is
        // not "no timetable yet", for which a save would make an empty one active.
        Recordset l;
        adoBagla(l, u"select count(*) as n from listeler where listeTipi=? and silindi=0"_s,
            { static_cast<int>(dersListesi) });
        if (l.field(0, u"n"_s).toInt() > 0)
            a.dersayarId = -1;
    }
    a.tenefusayarId = listeKimligi(f(u"tenefusayarId"_s));
    a.calmaId = listeKimligi(f(u"calmaId"_s));
    a.karma = evet(f(u"karma"_s));
    a.yineleme = evet(f(u"yineleme"_s));
    a.otoKayit = evet(f(u"otoKayit"_s));
    a.anons = evet(f(u"anons"_s));
    a.sarkiYinele = evet(f(u"SarkiYinele"_s));
    a.sesDuzey = aralikYaDa(f(u"sesDuzey"_s), 0, 100, kSesDuzey);
    a.mute = evet(f(u"mute"_s));
    a.zilSes = aralikYaDa(f(u"zilSes"_s), 0, 100, kZilSes);
    // Texts of the implementer's own columns; an empty address means the program's default.
    auto metin = [&r](const QString& ad) { return r.hasColumn(ad) ? r.field(0, ad).toString() : QString(); };
    a.kurumAdi = metin(u"kurumAdi"_s);
    a.guncellemeAdresi = metin(u"guncellemeAdresi"_s).trimmed();
    a.webAdresi = metin(u"webAdresi"_s).trimmed();
    a.iletisimAdresi = metin(u"iletisimAdresi"_s).trimmed();
    return a;
}

std::optional<bool> AyarDeposu::secenekDegeri(qint32 deger)
{
    if (deger < 0 || deger > 2)
        return std::nullopt;
    return deger != 0;
}

KayitSecenekleri AyarDeposu::secenekleriOku()
{
    KayitSecenekleri k;
    k.once = secenek(u"Once"_s);
    k.once2 = secenek(u"Once2"_s);
    k.autoStart = secenek(u"AutoStart"_s);
    k.soundOnOff = secenek(u"SoundOnOff"_s);
    k.soundControl = secenek(u"SoundControl"_s);
    k.autoAdd = secenek(u"AutoAdd"_s);
    k.dahil = secenek(u"Dahil"_s);
    k.fadeIn = secenek(u"Fade In"_s);
    k.fadeOut = secenek(u"Fade Out"_s);
    k.playRing = secenek(u"PlayRing"_s);
    k.shutDown = secenek(u"ShutDown"_s);
    return k;
}

QString AyarDeposu::saatMetni(const QVariant& deger)
{
    if (!deger.isValid() || deger.isNull())
        return {};
    QTime t;
    if (deger.typeId() == QMetaType::QTime) {
        t = deger.toTime();
    } else if (deger.typeId() == QMetaType::QDateTime) {
        t = deger.toDateTime().time();
    } else {
        static const QRegularExpression re(
            u"^(?:\\d{4}-\\d{2}-\\d{2}[ T])?(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.\\d+)?)?$"_s);
        const auto m = re.match(deger.toString().trimmed());
        if (!m.hasMatch())
            return {};
        t = QTime(m.captured(1).toInt(), m.captured(2).toInt());
    }
    if (!t.isValid())
        return {};
    return t.toString(u"HH:mm"_s);
}

bool AyarDeposu::gecerliSaat(const QString& metin)
{
    static const QRegularExpression re(u"^(\\d{2}):(\\d{2})$"_s);
    const auto m = re.match(metin);
    return m.hasMatch() && m.captured(1).toInt() <= 23 && m.captured(2).toInt() <= 59;
}

std::optional<MarsHatasi> AyarDeposu::marsKontrol(const AyarKaydi& ayar)
{
    for (int k = 0; k < 4; ++k) {
        if (!ayar.chkMars[k])
            continue;
        if (ayar.cmbMarsgun[k] < 0 || ayar.cmbMarsgun[k] > 6)
            return MarsHatasi { k, true };
        if (!gecerliSaat(ayar.mskMars[k]))
            return MarsHatasi { k, false };
    }
    return std::nullopt;
}

KayitSonucu AyarDeposu::kaydet(const AyarKaydi& a, qint16 dersListeId, bool aktif, int haftaGunu)
{
    alanCtrl();
    KayitSonucu sonuc;
    sonuc.dersListeId = dersListeId;

    Islem islem;

    // The first timetable, when none is active.
    if (dersListeId == 0) {
        Recordset l;
        adoBagla(l, u"select * from listeler where ID=-1"_s);
        const int r = l.addNew();
        l.setField(r, u"listeAdi"_s, ilkCizelgeAdi());
        l.setField(r, u"aciklama"_s, ilkCizelgeAciklama());
        l.setField(r, u"listeTipi"_s, static_cast<int>(dersListesi));
        l.setField(r, u"silindi"_s, 0);
        l.update();
        const qint64 id = l.field(r, u"ID"_s).toLongLong();
        if (id <= 0 || id > 32767)
            throw DbError("Yeni çizelgenin numarası kullanılamıyor");
        sonuc.yeniCizelge = true;
        sonuc.dersListeId = static_cast<qint16>(id);
        sonuc.dersListeAdi = ilkCizelgeAdi();
    }

    // The settings row.
    Recordset s;
    adoBagla(s, u"select * from ayarlar order by id"_s);
    const bool yeniSatir = s.isEmpty();
    const int r = yeniSatir ? s.addNew() : 0;
    auto yaz = [&s, r](const QString& ad, const QVariant& v) { s.setField(r, ad, v); };
    if (sonuc.yeniCizelge || yeniSatir)
        yaz(u"dersayarId"_s, sonuc.dersListeId);
    yaz(u"tenefus"_s, sayiOku(a.txtDefSure[0]));
    yaz(u"ders"_s, sayiOku(a.txtDefDers[0]));
    for (int i = 0; i < 4; ++i) {
        yaz(QString::fromUtf16(kZilAlan[i]), evetHayir(a.chkZil[i]));
        yaz(QString::fromUtf16(kYolAlan[i]), a.lblYol[i].trimmed());
        yaz(QString::fromUtf16(kSureAlan[i]), sayiOku(a.txtSure[i]));
    }
    yaz(u"yayin"_s, evetHayir(a.chkYayin));
    if (a.yayinListeId != 0)
        yaz(u"yayinlisteId"_s, a.yayinListeId);
    for (int k = 0; k < 4; ++k) {
        const QString n = QString::number(k + 1);
        const int gun = a.cmbMarsgun[k] >= 0 && a.cmbMarsgun[k] <= 6 ? a.cmbMarsgun[k] : -1;
        yaz(u"mars"_s + n, evetHayir(a.chkMars[k]));
        yaz(u"mars"_s + n + u"gun"_s, gun);
        yaz(u"mars"_s + n + u"saat"_s, kutuSaati(a.mskMars[k]));
    }
    yaz(u"sozlumars"_s, evetHayir(a.sozluMars));
    yaz(u"sinav"_s, evetHayir(a.chkSinav));
    yaz(u"bslsaat"_s, kutuSaati(a.sinavSaat[0]));
    yaz(u"btssaat"_s, kutuSaati(a.sinavSaat[1]));
    yaz(u"zilSes"_s, std::clamp(a.slider1, 0, 100));
    yaz(u"aktif"_s, evetHayir(aktif));
    yaz(u"ogrzilsure"_s, sayiOku(a.txtsonra));
    yaz(u"kurumAdi"_s, a.kurumAdi.trimmed());
    yaz(u"guncellemeAdresi"_s, a.guncellemeAdresi.trimmed());
    yaz(u"webAdresi"_s, a.webAdresi.trimmed());
    yaz(u"iletisimAdresi"_s, a.iletisimAdresi.trimmed());
    s.update();

    // The exam and anthem bell rows, shared by all timetables.
    const int marsTipi = a.sozluMars ? MarsSaatiSozlu : MarsSaatiSozsuz;
    const int digerTip = a.sozluMars ? MarsSaatiSozsuz : MarsSaatiSozlu;
    sqlYurut(u"update DersCzlg set acik=0 where ziltip=?"_s, { digerTip });
    zilSatiriYaz(SinavBaslangic, 0, haftaGunu, kutuSaati(a.sinavSaat[0]), a.chkSinav, sonuc.dersListeId);
    zilSatiriYaz(SinavBitis, 0, haftaGunu, kutuSaati(a.sinavSaat[1]), a.chkSinav, sonuc.dersListeId);
    for (int k = 0; k < 4; ++k) {
        const int gun = a.cmbMarsgun[k] >= 0 && a.cmbMarsgun[k] <= 6 ? a.cmbMarsgun[k] + 1 : 0;
        zilSatiriYaz(marsTipi, k, gun, kutuSaati(a.mskMars[k]), a.chkMars[k], sonuc.dersListeId);
    }

    islem.commit();
    return sonuc;
}

void AyarDeposu::secenekleriYaz(const AyarKaydi& a)
{
    // One write of the settings file for the whole save: a save cut short leaves the options
    // all old or all new, never a mix.
    const auto b = [](bool v) { return QVariant(v ? 1 : 0); };
    regTopluYaz(ayarAnahtari(),
        {
            { u"Sure"_s, sayiOku(a.txtOnce[0]) },
            { u"Sure2"_s, sayiOku(a.txtOnce[1]) },
            { u"Once"_s, b(a.chkOnce[0]) },
            { u"Once2"_s, b(a.chkOnce[1]) },
            { u"Ogretim"_s, a.tekliOgretim ? -1 : 0 },
            { u"SoundOnOff"_s, b(a.chkkapaKontrol) },
            { u"SoundControl"_s, b(a.chkSesKontrol) },
            { u"Dahil"_s, b(a.chkDahil) },
            { u"Fade In"_s, b(a.chkFadeIn) },
            { u"Fade Out"_s, b(a.chkFadeOut) },
            { u"PlayRing"_s, b(a.chkDevamEt) },
            { u"ShutDown"_s, b(a.chkKapat) },
            // The morning lesson count too, so that it survives a restart without auto-save.
            { u"DersSaat"_s, a.txtDersSaat[0].trimmed() },
        });
}

qint16 AyarDeposu::zilSatirlarininCizelgesi()
{
    Recordset r;
    adoBagla(r, etkinCizelgeSorgusu());
    return r.isEmpty() ? 0 : listeKimligi(r.field(0, 0));
}

bool AyarDeposu::ilkAcilis()
{
    return regDwordOku(RegKok::CurrentUser, ayarAnahtari(), u"FirstStart"_s) == 0;
}

void AyarDeposu::ilkAcilisIsaretle()
{
    dword(u"FirstStart"_s, 1);
}

} // namespace dorvale
