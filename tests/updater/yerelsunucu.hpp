#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QTimer>

#include <memory>

class QTcpSocket;

namespace dorvale::test {

// A self-signed certificate for 127.0.0.1 with its private key, made for one test.
struct TestSertifikasi {
    QSslCertificate sertifika;
    QSslKey anahtar;
};
TestSertifikasi testSertifikasiUret();

// A small HTTP server on 127.0.0.1 with canned answers, for the updater's fetches. With a
// certificate it speaks HTTPS, and the process then trusts that certificate.
class YerelSunucu : public QObject {
    Q_OBJECT
public:
    struct Kaynak {
        int durum = 200;
        QByteArray neden = "OK";
        QByteArray govde;
        QList<QPair<QByteArray, QByteArray>> basliklar; // extra headers of every answer
        bool uzunlukYok = false; // no Content-Length: the close ends the body
        bool aralikDestegi = false; // answers "Range: bytes=N-" with 206
        int headDurum = 0; // HEAD's own status (0: as GET)
        QByteArray headNeden;
        qint64 headUzunluk = -2; // HEAD's Content-Length: -2 as GET, -1 none
        QList<QPair<QByteArray, QByteArray>> headBasliklari;
        qint64 kes = -1; // send this many body bytes, then close the connection
        qint64 dur = -1; // send this many body bytes, then stay silent
        int bozukYanit = 0; // this many next GETs get their connection closed without an answer
        int gecici503 = 0; // this many next GETs are answered "503 Service Unavailable"
        QByteArray kullanici; // "user:password" that HEAD requires (Basic), empty = none
        bool getDeGiris = false; // GET requires that login as well
    };
    struct Istek {
        QByteArray yontem;
        QByteArray hedef; // as written in the request line
        QByteArray yol;
        QHash<QByteArray, QByteArray> basliklar; // names in lower case
    };

    YerelSunucu();
    explicit YerelSunucu(const TestSertifikasi& sertifika);
    quint16 port() const { return sunucu_->serverPort(); }
    QString adres() const;

    QHash<QByteArray, Kaynak> kaynaklar;
    QList<Istek> istekler;
    int sayi(const QByteArray& yontem, const QByteArray& yol) const;

private:
    void baglanti();
    void oku(QTcpSocket* soket);
    void yanitla(QTcpSocket* soket, const Istek& istek);

    void dinle();

    std::unique_ptr<QTcpServer> sunucu_;
    QString sema_ = QStringLiteral("http");
    QHash<QTcpSocket*, QByteArray> tampon_;
};

// Runs the event loop until `kosul` holds or `ms` have passed.
template <typename F> bool bekle(F kosul, int ms = 5000)
{
    QDeadlineTimer son(ms);
    QTimer uyandir;
    uyandir.start(5);
    while (!kosul()) {
        if (son.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
    return true;
}

} // namespace dorvale::test
