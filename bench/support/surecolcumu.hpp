#pragma once
// For the benchmarks that run the built program: its folder's bells, and what the kernel
// counts of it.
#include "database.hpp"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <unistd.h>

namespace dorvale::bench {

// The test program folder's only bell, two hours from now (two hours back late in the
// evening): the program runs between bells.
inline void uzakZilKur()
{
    using namespace Qt::StringLiterals;
    const QDateTime simdi = QDateTime::currentDateTime();
    const QDateTime zil = simdi.time().hour() < 21 ? simdi.addSecs(2 * 3600) : simdi.addSecs(-2 * 3600);
    sqlCalistir(u"INSERT INTO DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik) VALUES (1, ?, 1, ?, 2, 1)"_s,
        { zil.date().dayOfWeek(), zil.toString(u"HH:mm"_s) });
    Database::kapat();
}

// CPU seconds of a process (user + system, all its threads); -1 when it cannot be read.
inline double islemci(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = f.readAll();
    // The fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
    const QList<QByteArray> alanlar = s.mid(s.lastIndexOf(')') + 2).split(' ');
    if (alanlar.size() < 13)
        return -1;
    const double tik = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (alanlar.at(11).toDouble() + alanlar.at(12).toDouble()) / tik;
}

// Context switches of all threads of a process (each a wake-up or a preemption).
inline qint64 uyanmalar(qint64 pid)
{
    qint64 toplam = 0;
    const QDir gorevler(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& g : gorevler.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(gorevler.filePath(g) + QStringLiteral("/status"));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& satir : f.readAll().split('\n'))
            if (satir.startsWith("voluntary_ctxt_switches:") || satir.startsWith("nonvoluntary_ctxt_switches:"))
                toplam += satir.mid(satir.indexOf(':') + 1).trimmed().toLongLong();
    }
    return toplam;
}

} // namespace dorvale::bench
