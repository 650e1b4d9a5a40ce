/*
 * Fetches short server texts without blocking and hands each result to a callback. Requests pass
 * through veriAl, which enforces the size limit and judges success; metinAl adds the decoding, and
 * UrlOku adds a second attempt, the error boxes and the unwrapping of web pages. Running replies
 * stay in a shared list until they finish, which lets iptal stop them and calisiyor report them.
 */
#include "sunucumetni.hpp"

#include "prompts.hpp"
#include "varsayilanadresler.hpp"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTextDocumentFragment>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {

// The server's short texts are a line or two.
constexpr qint64 kEnBuyukMetin = 64 * 1024;

} // namespace

QString bosluklariAt(const QString& metin)
{
    // For " a " bas stops at 1 and son at 2, which gives "a". With spaces alone bas reaches son,
    // the second loop does nothing and the result is empty.
    qsizetype bas = 0;
    qsizetype son = metin.size();
    while (bas < son && metin.at(bas) == u' ')
        ++bas;
    while (son > bas && metin.at(son - 1) == u' ')
        --son;
    return metin.mid(bas, son - bas);
}

SunucuMetni::SunucuMetni(Prompts& prompts, QObject* parent)
    : QObject(parent)
    , prompts_(prompts)
    , nam_(new QNetworkAccessManager(this))
{
    // The manager takes ownership of the factory.
    nam_->setProxyFactory(new SistemVekilleri);
}

SunucuMetni::~SunucuMetni()
{
    iptal();
}

void SunucuMetni::veriAl(const QString& url, qint64 enFazla, VeriSonucu sonuc)
{
    QNetworkRequest istek { istekAdresi(url) };
    istek.setTransferTimeout(zamanAsimi_);
    istek.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    istek.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QNetworkReply* yanit = nam_->get(istek);
    yanitlar_.append(yanit);
    // Stops an oversized answer early, by its announced size or by the bytes received; toplam is
    // -1 when the size is unknown. abort raises finished, so the callback still runs, with
    // basarili false.
    connect(yanit, &QNetworkReply::downloadProgress, yanit, [yanit, enFazla](qint64 alinan, qint64 toplam) {
        if (alinan > enFazla || toplam > enFazla)
            yanit->abort();
    });
    connect(yanit, &QNetworkReply::finished, this, [this, yanit, enFazla, sonuc = std::move(sonuc)] {
        // Leaves the list before the callback runs, so calisiyor no longer counts this reply
        // there.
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
    veriAl(bosluklariAt(url), kEnBuyukMetin, [this, url, deneme, sonuc = std::move(sonuc)](const Yanit& y) mutable {
        if (!y.basarili && y.durum == 401 && girisDusurulur(url)) {
            // The server asks for the login the address holds, which plain http never sends.
            prompts_.message(
                sifresizGirisMetni(), Prompts::Icon::Information, Prompts::Buttons::Ok, u"Bağlantı Hatası"_s);
            if (sonuc)
                sonuc(QString(), false);
            return;
        }
        if (!y.basarili) {
            // The callback moves on to attempt 2 unused, so it runs once for both attempts.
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
        QString metin = sunucuMetniCoz(y.veri);
        bool browserokundu = false;
        // Matched with case, anywhere in the text. A page whose body reads 12 gives "12" and true;
        // one whose body text still mentions html gives "no" and true.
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
        // Cut before abort, which raises finished at once and would run the callback of a dropped
        // fetch.
        y->disconnect(this);
        disconnect(y, nullptr, this, nullptr);
        y->abort();
        y->deleteLater();
    }
}

bool SunucuMetni::calisiyor() const
{
    // An entry whose reply has been deleted reads as null and does not count.
    for (const auto& y : yanitlar_)
        if (y)
            return true;
    return false;
}

} // namespace dorvale
