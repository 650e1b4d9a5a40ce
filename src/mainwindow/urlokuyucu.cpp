/*
 * Runs each fetch as its own reply on one shared network manager and turns the outcome into a
 * callback. UrlOku() counts the reply in, and one of two paths counts it out: the finished
 * handler, which decodes the body and calls back, or iptal(), whose signal drops the reply
 * silently.
 */
#include "urlokuyucu.hpp"

#include "metincozucu.hpp"
#include "varsayilanadresler.hpp"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QTextDocumentFragment>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {

// A short text is a few lines; anything much larger is not what we asked for.
constexpr qint64 kEnBuyukYanit = 256 * 1024;

} // namespace

QString htmlGovdeMetni(const QString& html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText();
}

UrlOkuyucu::UrlOkuyucu(int zamanAsimiMs, QObject* parent)
    : QObject(parent)
    , nam_(new QNetworkAccessManager(this))
    , zamanAsimi_(zamanAsimiMs)
{ }

UrlOkuyucu::~UrlOkuyucu()
{
    // Cancelling here, before QObject deletes the manager, keeps callbacks from running during
    // destruction.
    iptal();
}

void UrlOkuyucu::UrlOku(const QString& url, Sonuc sonuc)
{
    QNetworkRequest istek(istekAdresi(url));
    istek.setTransferTimeout(zamanAsimi_);
    istek.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    istek.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QNetworkReply* yanit = nam_->get(istek);
    ++calisan_;
    // The limit counts bytes as they arrive, so it needs no announced length; abort() ends in the
    // finished handler with an error, which gives the caller an empty text.
    connect(yanit, &QNetworkReply::downloadProgress, yanit, [yanit](qint64 alinan, qint64) {
        if (alinan > kEnBuyukYanit)
            yanit->abort();
    });
    connect(this, &UrlOkuyucu::iptalEdildi, yanit, [this, yanit] {
        // Cut the finished handler first: abort() emits finished, which would otherwise run the
        // callback and lower calisan_ a second time.
        yanit->disconnect(this);
        yanit->abort();
        yanit->deleteLater();
        --calisan_;
    });
    connect(yanit, &QNetworkReply::finished, this, [this, yanit, url, sonuc = std::move(sonuc)] {
        yanit->deleteLater();
        // Once finished, this reply must not be counted out again if the callback calls iptal().
        disconnect(this, nullptr, yanit, nullptr);
        --calisan_;
        if (yanit->error() != QNetworkReply::NoError) {
            girisGonderilmedi_
                = yanit->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 401 && girisDusurulur(url);
            if (sonuc)
                sonuc(QString(), false);
            girisGonderilmedi_ = false;
            return;
        }
        QString metin = sunucuMetniCoz(yanit->readAll());
        bool browserokundu = false;
        if (metin.contains(u"html"_s)) {
            // The server handed the text wrapped in a web page: take its visible text.
            metin = htmlGovdeMetni(metin);
            browserokundu = true;
            if (metin.contains(u"html"_s))
                metin = u"no"_s;
        }
        if (sonuc)
            sonuc(metin, browserokundu);
    });
}

void UrlOkuyucu::iptal()
{
    emit iptalEdildi();
}

} // namespace dorvale
