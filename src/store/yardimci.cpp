/*
 * Turns seconds and minutes into times of day, filters and reads typed numbers, and shows the
 * generic error box. The functions keep no state between calls.
 */
#include "yardimci.hpp"

#include "prompts.hpp"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {
constexpr qint64 kGunSaniye = 24 * 3600;

QTime gununSaniyesi(qint64 s)
{
    s %= kGunSaniye;
    // The remainder keeps the sign of s: -60 stays -60 and becomes 86340, which is 23:59, so
    // addSecs gets a value in 0..86399.
    if (s < 0)
        s += kGunSaniye;
    return QTime(0, 0).addSecs(static_cast<int>(s));
}
} // namespace

QTime saniyeToTarih(qint32 saniye) { return gununSaniyesi(saniye); }

QTime dakikaToTarih(qint32 dakika) { return gununSaniyesi(static_cast<qint64>(dakika) * 60); }

SayiSuzSonuc sayiSuz(const QString& metin, int imlec)
{
    SayiSuzSonuc r{metin, imlec, false};
    bool sayi = false;
    QLocale(QLocale::Turkish, QLocale::Turkey).toDouble(metin, &sayi);
    if (!metin.isEmpty() && sayi && !metin.endsWith(u'.'))
        return r;
    QString yeni;
    bool virgul = false;
    // "12a,5,3" becomes "12,53": the letter and the second comma go, and a caret at 7 ends at 5,
    // the new length.
    for (const QChar c : metin) {
        if (c >= u'0' && c <= u'9') {
            yeni += c;
        } else if (c == u',' && !virgul) {
            yeni += c;
            virgul = true;
        }
    }
    r.metin = yeni;
    r.degisti = yeni != metin;
    r.imlec = imlec > 0 ? std::min<int>(imlec - 1, static_cast<int>(yeni.size())) : std::min<int>(imlec, static_cast<int>(yeni.size()));
    return r;
}

qint32 sayiOku(const QString& metin)
{
    qint64 n = 0;
    int i = 0;
    const QString t = metin.trimmed();
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') {
        n = n * 10 + (t[i].unicode() - u'0');
        // Tested after each digit, so the 64-bit sum cannot overflow; "2147483648" gives 0, while
        // "40 dk" gives 40.
        if (n > std::numeric_limits<qint32>::max())
            return 0;
        ++i;
    }
    return static_cast<qint32>(n);
}

void beklenmeyenHata(Prompts& prompts)
{
    prompts.message(u"Beklenmeyen bir hata oluştu. Hata oluşumu devam ederse\r\nLütfen Program Yapımcınıza Danışınız"_s,
                    Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Hata"_s);
}

} // namespace dorvale
