/*
 * Answers the updater's requests from a table of canned resources over HTTP or HTTPS, and makes
 * the certificate that HTTPS needs. Both constructors end in listening on a free local port. Each
 * connection's bytes gather in a buffer of its own until a request's headers are complete; the
 * request is then recorded for the test to inspect and answered at once. The answer follows the
 * resource's settings, which can also break, delay or refuse it. Everything runs on signals, so
 * the test must keep the event loop going.
 */
#include "yerelsunucu.hpp"

#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QUrl>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace dorvale::test {

TestSertifikasi testSertifikasiUret()
{
    EVP_PKEY* anahtar = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    X509* x = X509_new();
    if (!anahtar || !x)
        throw std::runtime_error("certificate generation failed");
    // The version counts from zero: 2 means X.509 v3, the first that allows extensions.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    // Valid from an hour ago to an hour ahead, counted from now.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 3600);
    X509_set_pubkey(x, anahtar);
    X509_NAME* ad = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(ad, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(x, ad);
    X509V3_CTX baglam;
    X509V3_set_ctx_nodb(&baglam);
    X509V3_set_ctx(&baglam, x, x, nullptr, nullptr, 0);
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &baglam, NID_subject_alt_name, "IP:127.0.0.1");
    X509_add_ext(x, san, -1);
    X509_EXTENSION_free(san);
    const bool imzali = X509_sign(x, anahtar, EVP_sha256()) > 0;

    // Carries the OpenSSL objects over to Qt as PEM text in memory. The bytes are copied before
    // BIO_free, because p points into the BIO's own memory.
    auto pem = [](auto yaz) {
        BIO* b = BIO_new(BIO_s_mem());
        yaz(b);
        char* p = nullptr;
        const long n = BIO_get_mem_data(b, &p);
        QByteArray v(p, n);
        BIO_free(b);
        return v;
    };
    TestSertifikasi s;
    s.sertifika = QSslCertificate(pem([x](BIO* b) { PEM_write_bio_X509(b, x); }));
    s.anahtar = QSslKey(
        pem([anahtar](BIO* b) { PEM_write_bio_PrivateKey(b, anahtar, nullptr, nullptr, 0, nullptr, nullptr); }),
        QSsl::Ec);
    X509_free(x);
    EVP_PKEY_free(anahtar);
    if (!imzali || s.sertifika.isNull() || s.anahtar.isNull())
        throw std::runtime_error("certificate generation failed");
    return s;
}

YerelSunucu::YerelSunucu()
    : sunucu_(std::make_unique<QTcpServer>())
{
    dinle();
}

YerelSunucu::YerelSunucu(const TestSertifikasi& sertifika)
{
    auto tls = std::make_unique<QSslServer>();
    QSslConfiguration sunucuAyari = QSslConfiguration::defaultConfiguration();
    sunucuAyari.setLocalCertificate(sertifika.sertifika);
    sunucuAyari.setPrivateKey(sertifika.anahtar);
    tls->setSslConfiguration(sunucuAyari);
    sunucu_ = std::move(tls);
    sema_ = u"https"_s;
    // Every client of this process trusts the test's own certificate.
    QSslConfiguration istemci = QSslConfiguration::defaultConfiguration();
    // The default configuration belongs to the whole process, so this trust remains after the
    // server is gone.
    istemci.addCaCertificate(sertifika.sertifika);
    QSslConfiguration::setDefaultConfiguration(istemci);
    dinle();
}

void YerelSunucu::dinle()
{
    // The updater follows the system's proxy settings; the test server is never behind one.
    qputenv("no_proxy", "127.0.0.1,localhost");
    connect(sunucu_.get(), &QTcpServer::newConnection, this, &YerelSunucu::baglanti);
    // A TLS server hands a connection over once its handshake is done.
    connect(sunucu_.get(), &QTcpServer::pendingConnectionAvailable, this, &YerelSunucu::baglanti);
    // Port 0 lets the system choose a free port, which adres() then reads back from the server.
    if (!sunucu_->listen(QHostAddress::LocalHost, 0))
        qFatal("test server cannot listen");
}

QString YerelSunucu::adres() const
{
    return sema_ + u"://127.0.0.1:"_s + QString::number(port());
}

int YerelSunucu::sayi(const QByteArray& yontem, const QByteArray& yol) const
{
    int n = 0;
    for (const Istek& i : istekler)
        if (i.yontem == yontem && i.yol == yol)
            ++n;
    return n;
}

void YerelSunucu::baglanti()
{
    // Takes every waiting connection, so a second signal for the same one finds nothing left and
    // does no harm.
    while (QTcpSocket* s = sunucu_->nextPendingConnection()) {
        s->setParent(this);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { oku(s); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            tampon_.remove(s);
            s->deleteLater();
        });
        // Bytes that came before readyRead was connected give no new signal, so they are read
        // here.
        if (s->bytesAvailable() > 0)
            oku(s);
    }
}

void YerelSunucu::oku(QTcpSocket* soket)
{
    QByteArray& t = tampon_[soket];
    t += soket->readAll();
    for (;;) {
        const qsizetype son = t.indexOf("\r\n\r\n");
        if (son < 0)
            return;
        // The split leaves a \r at each line's end, which trimmed() removes below. A request's
        // body is not expected: bytes after the blank line count as the next request.
        const QList<QByteArray> satirlar = t.left(son).split('\n');
        t.remove(0, son + 4);
        Istek istek;
        const QList<QByteArray> ilk = satirlar.value(0).trimmed().split(' ');
        istek.yontem = ilk.value(0);
        istek.hedef = ilk.value(1);
        istek.yol = istek.hedef;
        if (istek.yol.startsWith("http://")) // absolute form, through a proxy
            istek.yol = QUrl(QString::fromLatin1(istek.hedef)).path(QUrl::FullyEncoded).toLatin1();
        for (qsizetype i = 1; i < satirlar.size(); ++i) {
            const QByteArray s = satirlar[i].trimmed();
            const qsizetype iki = s.indexOf(':');
            if (iki > 0)
                istek.basliklar.insert(s.left(iki).trimmed().toLower(), s.mid(iki + 1).trimmed());
        }
        istekler.append(istek);
        yanitla(soket, istek);
    }
}

void YerelSunucu::yanitla(QTcpSocket* soket, const Istek& istek)
{
    const bool head = istek.yontem == "HEAD";
    auto bul = kaynaklar.find(istek.yol);
    if (bul == kaynaklar.end()) {
        const QByteArray govde = "<html><body>Not Found</body></html>";
        QByteArray y = "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: "
            + QByteArray::number(govde.size()) + "\r\n\r\n";
        if (!head)
            y += govde;
        soket->write(y);
        soket->disconnectFromHost();
        return;
    }
    Kaynak& k = *bul;
    // Only GETs use up these counters, and the broken answers come first. With both at 1, the
    // first GET is cut off, the second gets 503 and the third goes on to the checks below.
    if (!head && k.bozukYanit > 0) {
        --k.bozukYanit;
        soket->abort();
        return;
    }
    if (!head && k.gecici503 > 0) {
        --k.gecici503;
        soket->write("HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
        soket->disconnectFromHost();
        return;
    }

    int durum = head && k.headDurum ? k.headDurum : k.durum;
    QByteArray neden = head && k.headDurum ? k.headNeden : k.neden;
    QByteArray govde = k.govde;
    QList<QPair<QByteArray, QByteArray>> basliklar = k.basliklar;
    if (head)
        basliklar += k.headBasliklari;

    if ((head || k.getDeGiris) && !k.kullanici.isEmpty()
        && istek.basliklar.value("authorization") != "Basic " + k.kullanici.toBase64()) {
        soket->write("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"dorvale\"\r\n"
                     "Connection: close\r\nContent-Length: 0\r\n\r\n");
        soket->disconnectFromHost();
        return;
    }

    const QByteArray aralik = istek.basliklar.value("range");
    if (!head && k.aralikDestegi && durum == 200 && aralik.startsWith("bytes=") && aralik.endsWith('-')) {
        // For "bytes=5-" this takes the one character "5". A body of 10 bytes then gives "bytes
        // 5-9/10" and its last 5 bytes, while "bytes=10-" is past the end and gets 416.
        const qint64 bas = aralik.mid(6, aralik.size() - 7).toLongLong();
        if (bas >= govde.size()) {
            soket->write("HTTP/1.1 416 Range Not Satisfiable\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
            soket->disconnectFromHost();
            return;
        }
        basliklar.append({ "Content-Range",
            "bytes " + QByteArray::number(bas) + '-' + QByteArray::number(govde.size() - 1) + '/'
                + QByteArray::number(govde.size()) });
        govde = govde.mid(bas);
        durum = 206;
        neden = "Partial Content";
    }

    QByteArray y = "HTTP/1.1 " + QByteArray::number(durum) + ' ' + neden + "\r\nConnection: close\r\n";
    for (const auto& [ad, deger] : basliklar)
        y += ad + ": " + deger + "\r\n";
    // Measured after a range was cut out but before kes or dur shorten the body, so the client is
    // promised more than it receives.
    const qint64 uzunluk = head && k.headUzunluk != -2 ? k.headUzunluk : (k.uzunlukYok ? -1 : govde.size());
    if (uzunluk >= 0)
        y += "Content-Length: " + QByteArray::number(uzunluk) + "\r\n";
    y += "\r\n";
    if (!head) {
        // kes wins when both are set, and both count from the start of the range that is sent.
        if (k.kes >= 0)
            y += govde.left(k.kes);
        else if (k.dur >= 0)
            y += govde.left(k.dur);
        else
            y += govde;
    }
    soket->write(y);
    // Closes once the written bytes are out. With dur set a GET's connection stays open, so the
    // client has to end the wait itself.
    if (head || k.dur < 0)
        soket->disconnectFromHost();
}

} // namespace dorvale::test
