#pragma once

#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>

namespace dorvale::test {

// A tiny HTTP server on 127.0.0.1 that answers each path with a canned response; paths it
// does not know get 404. `sessiz` paths are accepted and never answered (time-outs).
class YerelSunucu : public QObject {
public:
    struct Yanit {
        int durum = 200;
        QByteArray govde;
        QByteArray tur = "text/plain";
    };
    QHash<QByteArray, Yanit> yanitlar;
    QList<QByteArray> sessiz;
    QList<QByteArray> istekler;
    QList<QByteArray> istekMetinleri; // every request's line and headers, as sent
    // Asks for a login (401, Basic) on every request that brings none.
    bool girisIste = false;

    YerelSunucu()
    {
        sunucu_.listen(QHostAddress::LocalHost, 0);
        connect(&sunucu_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = sunucu_.nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, s, [this, s] { oku(s); });
            }
        });
    }

    QString adres() const { return QStringLiteral("http://127.0.0.1:%1").arg(sunucu_.serverPort()); }

private:
    void oku(QTcpSocket* s)
    {
        const QByteArray veri = s->property("veri").toByteArray() + s->readAll();
        s->setProperty("veri", veri);
        if (!veri.contains("\r\n\r\n"))
            return;
        const QByteArray yol = veri.split(' ').value(1);
        istekler << yol;
        istekMetinleri << veri.left(veri.indexOf("\r\n\r\n"));
        if (sessiz.contains(yol))
            return;
        if (girisIste && !veri.toLower().contains("\r\nauthorization:")) {
            s->write("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"zil\"\r\n"
                     "Content-Length: 0\r\nConnection: close\r\n\r\n");
            s->disconnectFromHost();
            return;
        }
        const Yanit y = yanitlar.value(yol, Yanit { 404, "not found", "text/plain" });
        QByteArray cevap = "HTTP/1.1 " + QByteArray::number(y.durum) + (y.durum == 200 ? " OK" : " Hata") + "\r\n";
        cevap += "Content-Type: " + y.tur + "\r\nContent-Length: " + QByteArray::number(y.govde.size())
            + "\r\nConnection: close\r\n\r\n" + y.govde;
        s->write(cevap);
        s->disconnectFromHost();
    }

    QTcpServer sunucu_;
};

} // namespace dorvale::test
