#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class QNetworkAccessManager;

namespace dorvale {

// The visible text of an HTML page.
QString htmlGovdeMetni(const QString& html);

// Fetches a short text from an address without ever blocking the event loop. The answer
// arrives through the callback: "" when the fetch failed (no connection, time-out, an
// error status), the body text of the page when the answer was a web page (then
// `browserokundu` is true), and "no" when even that still holds "html".
class UrlOkuyucu : public QObject {
    Q_OBJECT
public:
    using Sonuc = std::function<void(const QString& metin, bool browserokundu)>;

    // `zamanAsimiMs`: the request gives up after this long without data.
    explicit UrlOkuyucu(int zamanAsimiMs, QObject* parent = nullptr);
    ~UrlOkuyucu() override;

    void UrlOku(const QString& url, Sonuc sonuc);
    // Drops every running fetch; their callbacks do not run.
    void iptal();
    int calisanSayisi() const { return calisan_; }
    // Inside a callback: whether its server asked for a login that the address holds and
    // that was not sent (plain http).
    bool girisGonderilmedi() const { return girisGonderilmedi_; }

signals:
    void iptalEdildi();

private:
    QNetworkAccessManager* nam_;
    int zamanAsimi_;
    int calisan_ = 0;
    bool girisGonderilmedi_ = false;
};

} // namespace dorvale
