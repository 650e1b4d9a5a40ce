#pragma once

#include <QByteArray>
#include <QFile>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

namespace dorvale {

// The updater's HTTP download component: fetches one address into one local file in
// chunks of 2048 bytes and reports progress, failure, cancellation and completion through
// its signals. Before the first transfer of an instance a HEAD request fills three facts
// about the remote file (exists, date, size); they hold for the instance's whole life.
//
// The local file is written as a new file beside the target and takes its name when the
// transfer ends (also after an error or a cancel, so that it holds what arrived); nothing
// that already bears the name is written through.
//
// The transfer is asynchronous: StartDownload and ResumeDownload return at once, and each
// transfer ends later with exactly one of DownloadComplete, DownloadError or
// DownloadCancelled. CancelDownload stops a running transfer at once (its current chunk
// has been written by then) and raises DownloadCancelled before it returns.
class InternetFile : public QObject {
    Q_OBJECT
public:
    explicit InternetFile(QObject* parent = nullptr);
    ~InternetFile() override;

    // Properties set by the host.
    QString LocalFile() const { return localFile_; }
    void setLocalFile(const QString& v) { localFile_ = v; }
    QString Url() const { return url_; }
    void setUrl(const QString& v) { url_ = v; }
    // Kept for the host; the address names the port of every request.
    qint16 Port() const { return port_; }
    void setPort(qint16 v) { port_ = v; }
    // Sent to a server that asks for them on the HEAD request (when SiteUser is not empty),
    // and only over https: a login asked for over plain http ends the transfer with an error.
    QString SiteUser() const { return siteUser_; }
    void setSiteUser(const QString& v) { siteUser_ = v; }
    QString SitePassword() const { return sitePassword_; }
    void setSitePassword(const QString& v) { sitePassword_ = v; }
    // The named proxy of ConnectType 1.
    qint16 ProxyPort() const { return proxyPort_; }
    void setProxyPort(qint16 v) { proxyPort_ = v; }
    QString ProxyServer() const { return proxyServer_; }
    void setProxyServer(const QString& v) { proxyServer_ = v; }
    // 0 the system's proxy settings, 1 the named proxy, 2 direct; any other value reaches nothing.
    qint32 ConnectType() const { return connectType_; }
    void setConnectType(qint32 v) { connectType_ = v; }
    // Accept a value and hold none.
    QString ProxyUser() const { return {}; }
    void setProxyUser(const QString&) { }
    QString ProxyPassword() const { return {}; }
    void setProxyPassword(const QString&) { }

    // Facts filled by the first HEAD request.
    bool FileExists() const { return fileExists_; }
    QString LastModified() const { return lastModified_; }
    qint32 FileSize() const { return fileSize_; }

    // A request or transfer gives up after this long without data.
    void setZamanAsimi(int ms) { zamanAsimi_ = ms; }
    int zamanAsimi() const { return zamanAsimi_; }

    void StartDownload();
    // Goes on after the bytes the local file already holds (0 when its length cannot be read).
    void ResumeDownload();
    void CancelDownload();
    // The HEAD request; raises bilgiAlindi when it has ended.
    void RequestInformation();

    bool calisiyor() const { return calisiyor_; }

    static constexpr qint64 kParca = 2048;
    static const QByteArray kAjan;

signals:
    void DownloadComplete();
    void DownloadProgress(qint64 lBytesRead);
    void DownloadError(const QString& sErrorDescription);
    void DownloadCancelled(qint64 lPosition);
    void bilgiAlindi();

private:
    bool OpenInternet();
    void DoDownload();
    void getBaslat();
    void basBilgiIsle(QNetworkReply* yanit);
    void okunanlariIsle();
    void aktarimBitti(QNetworkReply* yanit);
    bool durumDenetle();
    bool yerelAc();
    bool yerineKoy();
    void sonlandir();
    void internetiBirak();
    void hata(const QString& aciklama);
    QNetworkRequest istekHazirla() const;

    QString localFile_;
    QString url_;
    qint16 port_ = 80;
    QString siteUser_;
    QString sitePassword_;
    qint16 proxyPort_ = 8080;
    QString proxyServer_;
    qint32 connectType_ = 0;

    bool fileExists_ = false;
    QString lastModified_;
    qint32 fileSize_ = -1;

    int zamanAsimi_ = 60000;
    QNetworkAccessManager* nam_ = nullptr;
    QPointer<QNetworkReply> head_;
    QPointer<QNetworkReply> get_;
    QFile yerel_; // the new file being written, `gecici_`
    QByteArray gecici_; // renamed to `hedefYolu_` (LocalFile) when the transfer ends
    QByteArray hedefYolu_;
    bool girisReddedildi_ = false; // a login was asked for over plain http
    bool iptalIstegi_ = false;
    bool bilgiIstendi_ = false;
    bool calisiyor_ = false;
    bool durumDenetlendi_ = false;
    bool bilgiBekleniyor_ = false;
    qint64 devamKonumu_ = 0;
    qint64 atlanacak_ = 0;
    qint64 sayac_ = 0;
    quint64 aktarimNo_ = 0;
};

} // namespace dorvale
