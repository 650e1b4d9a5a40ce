#include "yerelsunucu.hpp"

#include <QTcpSocket>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace dorvale::test {

YerelSunucu::YerelSunucu()
{
    // The updater follows the system's proxy settings; the test server is never behind one.
    qputenv("no_proxy", "127.0.0.1,localhost");
    connect(&sunucu_, &QTcpServer::newConnection, this, &YerelSunucu::baglanti);
    if (!sunucu_.listen(QHostAddress::LocalHost, 0))
        qFatal("test server cannot listen");
}

QString YerelSunucu::adres() const
{
    return u"http://127.0.0.1:"_s + QString::number(port());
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
    while (QTcpSocket* s = sunucu_.nextPendingConnection()) {
        s->setParent(this);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { oku(s); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            tampon_.remove(s);
            s->deleteLater();
        });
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

    if (head && !k.kullanici.isEmpty() && istek.basliklar.value("authorization") != "Basic " + k.kullanici.toBase64()) {
        soket->write("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"dorvale\"\r\n"
                     "Connection: close\r\nContent-Length: 0\r\n\r\n");
        soket->disconnectFromHost();
        return;
    }

    const QByteArray aralik = istek.basliklar.value("range");
    if (!head && k.aralikDestegi && durum == 200 && aralik.startsWith("bytes=") && aralik.endsWith('-')) {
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
    const qint64 uzunluk = head && k.headUzunluk != -2 ? k.headUzunluk : (k.uzunlukYok ? -1 : govde.size());
    if (uzunluk >= 0)
        y += "Content-Length: " + QByteArray::number(uzunluk) + "\r\n";
    y += "\r\n";
    if (!head) {
        if (k.kes >= 0)
            y += govde.left(k.kes);
        else if (k.dur >= 0)
            y += govde.left(k.dur);
        else
            y += govde;
    }
    soket->write(y);
    if (head || k.dur < 0)
        soket->disconnectFromHost();
}

} // namespace dorvale::test
