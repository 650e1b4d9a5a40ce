#include "sunucumetni.hpp"

#include "prompts.hpp"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTextDocumentFragment>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {

// Code page 1254 above 0x7F: 0x80..0x9F differ from Latin-1, and six letters of the
// Turkish alphabet take the places of Latin-1 letters. 0 marks an unused code.
constexpr char16_t kCp1254Ust[32] = {
    0x20AC,
    0,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0,
    0,
    0,
    0,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0,
    0,
    0x0178,
};

char16_t cp1254(unsigned char c)
{
    if (c < 0x80)
        return c;
    if (c < 0xA0) {
        const char16_t u = kCp1254Ust[c - 0x80];
        return u ? u : char16_t(0xFFFD);
    }
    switch (c) {
    case 0xD0:
        return 0x011E; // Ğ
    case 0xDD:
        return 0x0130; // İ
    case 0xDE:
        return 0x015E; // Ş
    case 0xF0:
        return 0x011F; // ğ
    case 0xFD:
        return 0x0131; // ı
    case 0xFE:
        return 0x015F; // ş
    default:
        return c; // the rest is Latin-1
    }
}

// The server's short texts are a line or two.
constexpr qint64 kEnBuyukMetin = 64 * 1024;

} // namespace

QString bosluklariAt(const QString& metin)
{
    qsizetype bas = 0;
    qsizetype son = metin.size();
    while (bas < son && metin.at(bas) == u' ')
        ++bas;
    while (son > bas && metin.at(son - 1) == u' ')
        --son;
    return metin.mid(bas, son - bas);
}

QString sunucuMetniCoz(const QByteArray& veri)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString metin = utf8.decode(veri);
    if (!utf8.hasError()) {
        if (metin.startsWith(QChar(0xFEFF)))
            metin.remove(0, 1);
        return metin;
    }
    QString s;
    s.reserve(veri.size());
    for (const char c : veri)
        s.append(QChar(cp1254(static_cast<unsigned char>(c))));
    return s;
}

SunucuMetni::SunucuMetni(Prompts& prompts, QObject* parent)
    : QObject(parent)
    , prompts_(prompts)
    , nam_(new QNetworkAccessManager(this))
{
    nam_->setProxyFactory(new SistemVekilleri);
}

SunucuMetni::~SunucuMetni()
{
    iptal();
}

void SunucuMetni::veriAl(const QString& url, qint64 enFazla, VeriSonucu sonuc)
{
    QNetworkRequest istek { QUrl(url) };
    istek.setTransferTimeout(zamanAsimi_);
    istek.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    istek.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QNetworkReply* yanit = nam_->get(istek);
    yanitlar_.append(yanit);
    connect(yanit, &QNetworkReply::downloadProgress, yanit, [yanit, enFazla](qint64 alinan, qint64 toplam) {
        if (alinan > enFazla || toplam > enFazla)
            yanit->abort();
    });
    connect(yanit, &QNetworkReply::finished, this, [this, yanit, enFazla, sonuc = std::move(sonuc)] {
        yanitlar_.removeAll(yanit);
        yanit->deleteLater();
        Yanit y;
        y.durum = yanit->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        y.veri = yanit->readAll();
        y.basarili
            = yanit->error() == QNetworkReply::NoError && y.durum >= 200 && y.durum < 300 && y.veri.size() <= enFazla;
        if (sonuc)
            sonuc(y);
    });
}

void SunucuMetni::metinAl(const QString& url, MetinSonucu sonuc)
{
    veriAl(bosluklariAt(url), kEnBuyukMetin, [sonuc = std::move(sonuc)](const Yanit& y) {
        if (sonuc)
            sonuc(y.basarili, y.basarili ? sunucuMetniCoz(y.veri) : QString());
    });
}

void SunucuMetni::UrlOku(const QString& url, UrlSonucu sonuc)
{
    urlOkuDene(url, 1, std::move(sonuc));
}

void SunucuMetni::urlOkuDene(const QString& url, int deneme, UrlSonucu sonuc)
{
    metinAl(url, [this, url, deneme, sonuc = std::move(sonuc)](bool basarili, const QString& alinan) mutable {
        if (!basarili) {
            if (deneme == 1) {
                urlOkuDene(url, 2, std::move(sonuc));
                return;
            }
            prompts_.message(u"İletişim Kurulamadı. Lütfen tekrar deneyiniz. Problem devam ederse ürün kodununu "
                             u"e-posta ile bayinize iletiniz."_s,
                Prompts::Icon::Information, Prompts::Buttons::Ok, u"Bağlantı Hatası"_s);
            if (sonuc)
                sonuc(QString(), false);
            return;
        }
        QString metin = alinan;
        bool browserokundu = false;
        if (metin.contains(u"html"_s)) {
            // The server handed the text wrapped in a web page: take its body's text.
            metin = QTextDocumentFragment::fromHtml(metin).toPlainText();
            browserokundu = true;
            if (metin.contains(u"html"_s))
                metin = u"no"_s;
        }
        if (sonuc)
            sonuc(metin, browserokundu);
    });
}

void SunucuMetni::iptal()
{
    const auto liste = yanitlar_;
    yanitlar_.clear();
    for (const QPointer<QNetworkReply>& y : liste) {
        if (!y)
            continue;
        y->disconnect(this);
        disconnect(y, nullptr, this, nullptr);
        y->abort();
        y->deleteLater();
    }
}

bool SunucuMetni::calisiyor() const
{
    for (const auto& y : yanitlar_)
        if (y)
            return true;
    return false;
}

} // namespace dorvale
