/*
 * Builds a temporary folder tree for one test and points the process environment at it. The
 * constructor saves the old values before overwriting them, and prepares the database last, once
 * DORVALE_HOME leads to the new tree. The destructor closes the database, then restores the
 * variables; the folder goes after that, as a member.
 */
#include "testortami.hpp"

#include "database.hpp"

#include <QDir>
#include <QDirIterator>
#include <QFile>

using namespace Qt::StringLiterals;

namespace dorvale::test {

namespace {
// Must hold each variable the constructor sets: one missing here would stay changed for the next
// test.
const QList<QByteArray> kDegiskenler = {"DORVALE_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "HOME",
                                        "XDG_RUNTIME_DIR"};
}

TestOrtami::TestOrtami(bool veritabani)
{
    for (const QByteArray& d : kDegiskenler)
        eski_.append({d, qgetenv(d.constData())});
    const QString k = dir_.path();
    QDir().mkpath(k + u"/app/data"_s);
    QDir().mkpath(k + u"/config"_s);
    QDir().mkpath(k + u"/cache"_s);
    QDir().mkpath(k + u"/share"_s);
    QDir().mkpath(k + u"/home/Documents"_s);
    QDir().mkpath(k + u"/run"_s);
    // Qt expects a runtime folder that its owner alone can enter.
    QFile::setPermissions(k + u"/run"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("DORVALE_HOME", (k + u"/app"_s).toUtf8());
    qputenv("XDG_CONFIG_HOME", (k + u"/config"_s).toUtf8());
    qputenv("XDG_CACHE_HOME", (k + u"/cache"_s).toUtf8());
    qputenv("XDG_DATA_HOME", (k + u"/share"_s).toUtf8());
    qputenv("HOME", (k + u"/home"_s).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (k + u"/run"_s).toUtf8());
    if (veritabani) {
        QString hata;
        if (!Database::veritabaniHazirla(&hata))
            ADD_FAILURE() << "database: " << hata.toStdString();
    }
}

TestOrtami::~TestOrtami()
{
    Database::kapat();
    // A null value means the variable was not set, an empty one that it was set to nothing; each
    // is put back as it was.
    for (const auto& [ad, deger] : eski_) {
        if (deger.isNull())
            qunsetenv(ad.constData());
        else
            qputenv(ad.constData(), deger);
    }
}

QString TestOrtami::programKlasoru() const { return dir_.path() + u"/app"_s; }

QString TestOrtami::configKlasoru() const { return dir_.path() + u"/config"_s; }

void TestOrtami::sesleriKopyala() const
{
    const QString kaynak = QStringLiteral(DORVALE_SOURCE_DIR) + u"/resources/zil"_s;
    QDirIterator it(kaynak, QDir::Files, QDirIterator::Subdirectories);
    // QFile::copy makes no folders and overwrites nothing, so each target's folder comes first.
    while (it.hasNext()) {
        const QString f = it.next();
        const QString hedef = programKlasoru() + u"/zil/"_s + QDir(kaynak).relativeFilePath(f);
        QDir().mkpath(QFileInfo(hedef).absolutePath());
        QFile::copy(f, hedef);
    }
}

} // namespace dorvale::test
