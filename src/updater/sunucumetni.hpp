#pragma once

#include "metincozucu.hpp"

#include <QByteArray>
#include <QList>
#include <QNetworkProxyFactory>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace dorvale {

class Prompts;

// Proxies as the system's settings give them (http_proxy, https_proxy, no_proxy).
class SistemVekilleri final : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& sorgu) override { return systemProxyForQuery(sorgu); }
};

// Drops blanks (spaces only) before and after a server text; line breaks and tabs stay.
QString bosluklariAt(const QString& metin);

// The updater's fetches of short server files, never blocking the event loop: one plain
// GET (`veriAl`, `metinAl`) and the text fetch `UrlOku`, which tries twice and then
// reports the connection error. Every answer arrives through a callback; `iptal` drops
// the running fetches, whose callbacks then never run.
class SunucuMetni : public QObject {
    Q_OBJECT
public:
    struct Yanit {
        bool basarili = false; // an answer with a 2xx status arrived whole
        int durum = 0; // the HTTP status, 0 when no answer came
        QByteArray veri;
    };
    using VeriSonucu = std::function<void(const Yanit&)>;
    using MetinSonucu = std::function<void(bool basarili, const QString& metin)>;
    using UrlSonucu = std::function<void(const QString& metin, bool browserokundu)>;

    explicit SunucuMetni(Prompts& prompts, QObject* parent = nullptr);
    ~SunucuMetni() override;

    // A fetch gives up after this long without data (the transfer control's 60 s).
    void setZamanAsimi(int ms) { zamanAsimi_ = ms; }

    // GET of the address; an answer larger than `enFazla` bytes counts as failed.
    void veriAl(const QString& url, qint64 enFazla, VeriSonucu sonuc);
    // GET of the address without surrounding blanks, its body as text (the transfer control alone).
    void metinAl(const QString& url, MetinSonucu sonuc);
    // The text fetch: an answer wrapped in a web page gives the page's body text
    // (`browserokundu` true), or "no" when that still holds "html". A failed fetch is tried
    // once more; a second failure shows "İletişim Kurulamadı..." and gives "".
    void UrlOku(const QString& url, UrlSonucu sonuc);

    void iptal();
    bool calisiyor() const;

private:
    void urlOkuDene(const QString& url, int deneme, UrlSonucu sonuc);

    Prompts& prompts_;
    QNetworkAccessManager* nam_;
    QList<QPointer<QNetworkReply>> yanitlar_;
    int zamanAsimi_ = 60000;
};

} // namespace dorvale
