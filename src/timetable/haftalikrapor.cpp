/*
 * Turns the timetable's cell texts into the weekly start and end time report, in two output forms.
 * olustur runs first and copies the labels, split times and open flags into a Tablo; belge and
 * exceleYaz then read only that Tablo, so both show the same snapshot of the grid. They differ in
 * coverage: belge renders all the lessons and blanks closed hours, while exceleYaz stops at
 * kAktarilanDers and ignores the open flags. Array indices for lessons, weekdays and sub-columns
 * start at 1, leaving slot 0 unused. Export failures come back as a false result plus Turkish text
 * built by the helpers at the top.
 */
#include "haftalikrapor.hpp"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {

// Why a file could not be written, in the words of the program's other boxes.
QString sistemNedeni(int hata)
{
    // hata is an errno value. Codes with the same meaning for the user share a sentence, and an
    // unlisted one keeps its number so it can still be reported, for example 18 gives "Sistem
    // hatası (kod 18)."
    switch (hata) {
    case EISDIR:
        return u"Bu adı taşıyan bir klasör var; dosya onun yerine kaydedilemez."_s;
    case EACCES:
    case EPERM:
        return u"Bu klasöre yazma izniniz yok."_s;
    case EROFS:
        return u"Klasör yalnızca okunabilir bir diskte."_s;
    case ENOSPC:
    case EDQUOT:
        return u"Diskte yer kalmadı."_s;
    case ENOENT:
    case ENOTDIR:
        return u"Klasör bulunamadı."_s;
    case EBUSY:
    case ETXTBSY:
        return u"Dosya başka bir program tarafından kullanılıyor."_s;
    case ENAMETOOLONG:
        return u"Dosyanın yolu çok uzun."_s;
    default:
        return u"Sistem hatası (kod %1)."_s.arg(hata);
    }
}

// Takes libxlsxwriter's own error codes, which are numbered separately from errno, so the two
// lookups must not be swapped.
QString xlsxNedeni(lxw_error hata)
{
    switch (hata) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
        return u"Dosya oluşturulamadı; klasöre yazma izninizi ve diskteki boş yeri denetleyiniz."_s;
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return u"Bellek yetersiz."_s;
    default:
        return u"Dosya yazılırken bir hata oluştu (kod %1)."_s.arg(int(hata));
    }
}

// Shared by the printed document and the spreadsheet, so both carry the same title.
const QString kBaslik = u"HAFTALIK DERS GİRİŞ ÇIKIŞ SAATLERİ"_s;

// Relies on fixed positions: five characters, one separator, five characters. "08:30-09:10" gives
// "08:30" for the start and "09:10" for the end. A shorter text yields a short or empty half,
// since mid never reads past the end.
QString hucreYarisi(const QString& hucre, bool baslangic)
{
    return baslangic ? hucre.mid(0, 5) : hucre.mid(6, 5);
}

// Keeps the UTF-8 texts alive until the workbook is written (libxlsxwriter copies them,
// but only when the cell is written; one holder keeps every call simple).
class Metinler {
public:
    const char* operator()(const QString& s)
    {
        // When the vector grows it moves the QByteArray handles, not the bytes they own, so
        // pointers returned earlier stay valid for as long as this object lives.
        tutulan_.push_back(s.toUtf8());
        return tutulan_.back().constData();
    }

private:
    std::vector<QByteArray> tutulan_;
};

} // namespace

QString HaftalikRapor::gunAdi(int gun)
{
    static const std::array<QString, 7> adlar { u"Pazartesi"_s, u"Salı"_s, u"Çarşamba"_s, u"Perşembe"_s, u"Cuma"_s,
        u"Cumartesi"_s, u"Pazar"_s };
    // Weekdays count from 1 and the list from 0; a number outside 1..7 gives an empty string
    // instead of an out-of-range read.
    if (gun < 1 || gun > 7)
        return {};
    return adlar[static_cast<size_t>(gun - 1)];
}

QString HaftalikRapor::ilerlemeMetni(int deger, int azami)
{
    // Multiplies in 64 bits so that a large deger cannot overflow, then drops the fraction: 139 of
    // 280 gives 49, and 100 appears only once deger reaches azami. An azami of zero or less gives
    // 0.
    const qint64 yuzde = azami > 0 ? qint64(deger) * 100 / azami : 0;
    return u"Rapor Hazırlanıyor.Lütfen bekleyiniz(%"_s + QString::number(yuzde) + u")"_s;
}

HaftalikRapor::Tablo HaftalikRapor::olustur(const Girdi& girdi, const std::function<void(int adim)>& ilerle)
{
    int adim = 0;
    Tablo t;
    t.baslik = girdi.kurumAdi;
    for (int r = 1; r <= kDersSayisi; ++r) {
        t.dersAdlari[static_cast<size_t>(r)] = girdi.dersAdlari[static_cast<size_t>(r)];
        for (int k = 1; k <= kAltSutunSayisi; ++k) {
            const int d = gunu(k);
            // The cell texts are indexed lesson first, the open hours below weekday first.
            // Sub-columns 5 and 6 both map to weekday 3 and take the two halves of the same cell.
            // Without a cell table every hour gets the empty cell text.
            const QString hucre = girdi.hucreler ? (*girdi.hucreler)[static_cast<size_t>(r)][static_cast<size_t>(d)]
                                                 : SaatMetni::bosHucre();
            t.metin[static_cast<size_t>(r)][static_cast<size_t>(k)] = hucreYarisi(hucre, k % 2 == 1);
            // Without an open-hours table every hour counts as visible. The text is stored for
            // closed hours as well, because the spreadsheet prints it.
            t.gorunur[static_cast<size_t>(r)][static_cast<size_t>(k)]
                = !girdi.acikSaatler || (*girdi.acikSaatler)[static_cast<size_t>(d)][static_cast<size_t>(r)];
            ++adim;
            if (ilerle)
                ilerle(adim);
        }
    }
    return t;
}

QString HaftalikRapor::belge(const Tablo& tablo, const QDate& bugun)
{
    QString h;
    h += u"<html><body style=\"font-family:'DejaVu Sans'; font-size:9pt\">"_s;
    h += u"<p align=\"center\" style=\"font-size:13pt; font-weight:bold\">"_s + tablo.baslik.toHtmlEscaped()
        + u"</p>"_s;
    h += u"<p align=\"center\" style=\"font-size:11pt; font-weight:bold\">"_s + kBaslik + u"</p>"_s;
    h += u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\" "
         "style=\"border-collapse:collapse; border-color:#000000\">"_s;
    // "Saatler" spans all three header rows, so the next two rows hold only weekday cells: seven
    // of width two, then fourteen single ones.
    h += u"<tr><th rowspan=\"3\" width=\"9%\">Saatler</th><th colspan=\"14\">Günler</th></tr><tr>"_s;
    for (int d = 1; d <= 7; ++d)
        h += u"<th colspan=\"2\">"_s + gunAdi(d) + u"</th>"_s;
    h += u"</tr><tr>"_s;
    for (int d = 1; d <= 7; ++d)
        h += u"<th>Giriş</th><th>Çıkış</th>"_s;
    h += u"</tr>"_s;
    for (int r = 1; r <= kDersSayisi; ++r) {
        h += u"<tr><td align=\"center\"><b>"_s + tablo.dersAdlari[static_cast<size_t>(r)].toHtmlEscaped()
            + u"</b></td>"_s;
        for (int k = 1; k <= kAltSutunSayisi; ++k) {
            const bool gorunur = tablo.gorunur[static_cast<size_t>(r)][static_cast<size_t>(k)];
            // A closed hour still gets its td, only empty; leaving it out would shift the later
            // weekdays to the left.
            h += u"<td align=\"center\">"_s
                + (gorunur ? tablo.metin[static_cast<size_t>(r)][static_cast<size_t>(k)].toHtmlEscaped() : QString())
                + u"</td>"_s;
        }
        h += u"</tr>"_s;
    }
    h += u"</table>"_s;
    h += u"<p align=\"right\" style=\"font-size:8pt\">"_s
        + QLocale(QLocale::Turkish, QLocale::Turkey).toString(bugun, QLocale::ShortFormat)
        + u" tarihinden itibaren geçerlidir</p>"_s;
    h += u"</body></html>"_s;
    return h;
}

bool HaftalikRapor::exceleYaz(const Tablo& tablo, const QString& klasor, QString* yol, QString* hata)
{
    const auto basarisiz = [hata](const QString& metin) {
        if (hata)
            *hata = metin;
        return false;
    };
    // An empty path has to be refused here, because QDir would take it as the current directory.
    const QString k = klasor.trimmed();
    if (k.isEmpty())
        return basarisiz(u"Belgelerim klasörü bulunamadı. Excel dosyası oluşturulamadı."_s);
    // A documents folder that is not there yet is made, as the desktop would.
    if (!QFileInfo(k).isDir() && !QDir().mkpath(k))
        return basarisiz(u"Belgelerim klasörü oluşturulamadı. Excel dosyası oluşturulamadı:\n"_s
            + QDir::toNativeSeparators(k));
    const QString hedef = QDir(k).filePath(dosyaAdi());
    // Set before writing starts, so the caller also knows the target path when a later step fails.
    if (yol)
        *yol = hedef;
    const QString yazilamadi = u"Excel dosyası kaydedilemedi:\n"_s + QDir::toNativeSeparators(hedef);

    // Created in the target folder itself, so the final rename stays within one file system and
    // can replace the old file directly.
    QTemporaryFile gecici(QDir(k).filePath(u".haftalikders-XXXXXX.xlsx"_s));
    // Cleared so that an error left by an earlier call is not reported as the reason for this one.
    errno = 0;
    if (!gecici.open()) {
        const int neden = errno;
        return basarisiz(yazilamadi + u"\n"_s + (neden != 0 ? sistemNedeni(neden) : u"Geçici dosya oluşturulamadı."_s));
    }
    // Only the reserved unique name is needed from here on; the library opens the path itself, and
    // closing does not delete the file.
    gecici.close();
    // The export is an ordinary document of the user, not a private temporary file.
    gecici.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray geciciYol = QFile::encodeName(gecici.fileName());

    lxw_workbook* kitap = workbook_new(geciciYol.constData());
    if (!kitap)
        return basarisiz(yazilamadi);
    Metinler m;
    lxw_worksheet* sayfa = workbook_add_worksheet(kitap, m(u"Ders Saatleri"_s));

    lxw_format* baslikBicimi = workbook_add_format(kitap);
    format_set_bold(baslikBicimi);
    format_set_font_size(baslikBicimi, 13);
    format_set_align(baslikBicimi, LXW_ALIGN_CENTER);
    format_set_align(baslikBicimi, LXW_ALIGN_VERTICAL_CENTER);

    lxw_format* ustBicim = workbook_add_format(kitap);
    format_set_bold(ustBicim);
    format_set_align(ustBicim, LXW_ALIGN_CENTER);
    format_set_align(ustBicim, LXW_ALIGN_VERTICAL_CENTER);
    format_set_border(ustBicim, LXW_BORDER_THIN);
    format_set_bg_color(ustBicim, 0xD9D9D9);

    lxw_format* dersBicimi = workbook_add_format(kitap);
    format_set_bold(dersBicimi);
    format_set_align(dersBicimi, LXW_ALIGN_CENTER);
    format_set_border(dersBicimi, LXW_BORDER_THIN);

    lxw_format* hucreBicimi = workbook_add_format(kitap);
    format_set_align(hucreBicimi, LXW_ALIGN_CENTER);
    format_set_border(hucreBicimi, LXW_BORDER_THIN);

    // The template's layout: a title row, the weekdays over two columns each, then the
    // start and end sub-headers.
    worksheet_set_column(sayfa, 0, 0, 11, nullptr);
    worksheet_set_column(sayfa, 1, kAltSutunSayisi, 7.5, nullptr);
    worksheet_set_row(sayfa, 0, 24, nullptr);
    worksheet_merge_range(sayfa, 0, 0, 0, kAltSutunSayisi, m(kBaslik), baslikBicimi);
    worksheet_merge_range(sayfa, 1, 0, 2, 0, m(u"Saatler"_s), ustBicim);
    for (int d = 1; d <= 7; ++d) {
        // Library rows and columns count from 0. Wednesday (3) gets columns 5 and 6, which are F
        // and G in the sheet.
        const auto ilk = static_cast<lxw_col_t>(2 * d - 1);
        worksheet_merge_range(sayfa, 1, ilk, 1, static_cast<lxw_col_t>(ilk + 1), m(gunAdi(d)), ustBicim);
        worksheet_write_string(sayfa, 2, ilk, m(u"Giriş"_s), ustBicim);
        worksheet_write_string(sayfa, 2, static_cast<lxw_col_t>(ilk + 1), m(u"Çıkış"_s), ustBicim);
    }
    // Row r + 3 (1-based) for lesson r: column 1 the lesson, columns 2..15 the sub-columns.
    for (int r = 1; r <= kAktarilanDers; ++r) {
        const auto satir = static_cast<lxw_row_t>(r + 2);
        worksheet_write_string(sayfa, satir, 0, m(tablo.dersAdlari[static_cast<size_t>(r)]), dersBicimi);
        for (int k = 1; k <= kAltSutunSayisi; ++k)
            worksheet_write_string(sayfa, satir, static_cast<lxw_col_t>(k),
                m(tablo.metin[static_cast<size_t>(r)][static_cast<size_t>(k)]), hucreBicimi);
    }
    worksheet_set_landscape(sayfa);
    worksheet_set_paper(sayfa, 9); // A4
    worksheet_fit_to_pages(sayfa, 1, 1);

    // The file is actually written here, and the workbook is freed even on failure, so kitap,
    // sayfa and the formats must not be used afterwards.
    const lxw_error sonuc = workbook_close(kitap);
    if (sonuc != LXW_NO_ERROR)
        return basarisiz(yazilamadi + u"\n"_s + xlsxNedeni(sonuc));

    // The finished file takes the target's name in one step.
    if (std::rename(geciciYol.constData(), QFile::encodeName(hedef).constData()) != 0)
        return basarisiz(yazilamadi + u"\n"_s + sistemNedeni(errno));
    // Only after the rename has succeeded: on the earlier returns auto-remove is still on, and the
    // destructor deletes the temporary file.
    gecici.setAutoRemove(false);
    return true;
}

} // namespace dorvale
