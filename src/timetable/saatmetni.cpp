/*
 * Converts between time texts, minutes since midnight and timetable cells. Cell halves and stored
 * times are all parsed by dakika(), so one strict rule decides what a valid time is; metin() is
 * the way back. Nothing here keeps state.
 */
#include "saatmetni.hpp"

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {
// ASCII digits only: QChar::isDigit() would also accept digits of other scripts, which the
// subtraction of '0' in dakika() cannot convert.
bool rakam(QChar c)
{
    return c >= u'0' && c <= u'9';
}
} // namespace

std::optional<int> SaatMetni::dakika(QStringView metin)
{
    if (metin.size() != 5 || metin[2] != u':')
        return std::nullopt;
    for (int i : { 0, 1, 3, 4 })
        if (!rakam(metin[i]))
            return std::nullopt;
    const int saat = (metin[0].unicode() - u'0') * 10 + (metin[1].unicode() - u'0');
    const int dk = (metin[3].unicode() - u'0') * 10 + (metin[4].unicode() - u'0');
    if (saat > 23 || dk > 59)
        return std::nullopt;
    return saat * 60 + dk;
}

QString SaatMetni::metin(int dakika)
{
    // The remainder keeps the sign in C++: -10 stays -10 here, and adding 1440 gives 1430,
    // "23:50".
    int d = dakika % kGunDakika;
    if (d < 0)
        d += kGunDakika;
    return u"%1:%2"_s.arg(d / 60, 2, 10, QChar(u'0')).arg(d % 60, 2, 10, QChar(u'0'));
}

std::optional<int> SaatMetni::baslangic(const QString& hucre)
{
    if (hucre.size() != 11 || hucre[5] != u'-')
        return std::nullopt;
    return dakika(QStringView(hucre).left(5));
}

std::optional<int> SaatMetni::bitis(const QString& hucre)
{
    if (hucre.size() != 11 || hucre[5] != u'-')
        return std::nullopt;
    return dakika(QStringView(hucre).mid(6, 5));
}

bool SaatMetni::hucreGecerli(const QString& hucre)
{
    if (hucre == bosHucre())
        return true;
    const auto bas = baslangic(hucre);
    const auto bit = bitis(hucre);
    if (!bas || !bit)
        return false;
    // "23:30-00:10" passes, as 1410 - 10 = 1400 reaches the 720 limit; "10:00-09:00" differs by
    // only 60 and is refused.
    return *bit >= *bas || geceyiGecti(*bas, *bit);
}

bool SaatMetni::maskeyeUyar(const QString& hucre)
{
    if (hucre.size() != 11)
        return false;
    for (int i = 0; i < 11; ++i) {
        const QChar c = hucre[i];
        if (i == 2 || i == 8) {
            if (c != u':')
                return false;
        } else if (i == 5) {
            if (c != u'-')
                return false;
        } else if (!rakam(c) && c != u'_') {
            return false;
        }
    }
    return true;
}

std::optional<QString> SaatMetni::depodanSaat(const QString& deger)
{
    const QString t = deger.trimmed();
    QStringView v(t);
    // Cuts the seconds off, so "08:30:00" goes on as "08:30"; any other text reaches dakika()
    // whole.
    if (t.size() == 8 && t[5] == u':' && rakam(t[6]) && rakam(t[7]))
        v = v.left(5);
    const auto d = dakika(v);
    if (!d)
        return std::nullopt;
    return metin(*d);
}

} // namespace dorvale
