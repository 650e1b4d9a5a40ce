/*
 * Keeps one running QThread per name in a table that is joined when the application object is
 * destroyed.
 */
#include "surecipligi.hpp"

#include <QCoreApplication>
#include <QHash>
#include <QThread>

namespace dorvale {

namespace {

QHash<QByteArray, QThread*>& iplikler()
{
    static QHash<QByteArray, QThread*> h;
    return h;
}

void iplikleriKapat()
{
    // Every thread is told to quit before the first wait, so they wind down side by side.
    for (QThread* t : std::as_const(iplikler()))
        t->quit();
    for (QThread* t : std::as_const(iplikler()))
        t->wait(2000);
}

} // namespace

QThread* surecIpligi(const char* ad)
{
    QThread*& t = iplikler()[QByteArray(ad)];
    if (!t) {
        // The new entry is counted already, so size 1 means the first thread.
        if (iplikler().size() == 1)
            qAddPostRoutine(iplikleriKapat);
        t = new QThread;
        t->setObjectName(QString::fromLatin1(ad));
        t->start();
    }
    return t;
}

} // namespace dorvale
