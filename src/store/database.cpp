#include "database.hpp"

#include "programfolder.hpp"
#include "schema.hpp"
#include "shellfolders.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {

const QString kConnection = u"dorvale"_s;
int islemSayisi = 0;
int beklemeMs = 5000; // how long a write waits for another writer of the file
// How the shared connection opens the file: "rw", or read-only when this user cannot write
// it ("ro", and "ro&immutable=1" where the folder does not even take SQLite's shared-memory
// file of the journal).
QString acilisKipi = u"rw"_s;

bool yazilabilir(const QString& yol)
{
    return ::access(QFile::encodeName(yol).constData(), W_OK) == 0;
}

// Below this much free space the disk counts as full: a write of the program (its journal, its
// shared-memory file) would fail part way.
constexpr qulonglong kEnAzBosAlan = 1024 * 1024;

// What the disk that holds `klasor` allows now, whatever the account's rights.
enum class Disk { Uygun, Dolu, SaltOkunur };

Disk diskDurumu(const QString& klasor)
{
    struct statvfs st { };
    if (::statvfs(QFile::encodeName(klasor).constData(), &st) != 0)
        return Disk::Uygun; // unknown: the writes tell
    if (st.f_flag & ST_RDONLY)
        return Disk::SaltOkunur;
    // root may write into the blocks kept back for it
    const qulonglong bos = static_cast<qulonglong>(::geteuid() == 0 ? st.f_bfree : st.f_bavail) * st.f_frsize;
    return bos < kEnAzBosAlan ? Disk::Dolu : Disk::Uygun;
}

// The notice of a start that reads the database as it stands because the disk will not take a
// write: it rings, saves nothing, and saves again by itself once the disk allows it.
QString diskMesaji(Disk disk, const QString& klasorYolu)
{
    if (disk == Disk::Dolu)
        return u"Diskte yer kalmadı: \""_s + klasorYolu + u"\" klasörünün bulunduğu disk dolu."_s
            + u"\r\nZiller kayıtlı çizelgeye göre çalmaya devam eder, ancak diskte yer açılana kadar yapılan "_s
            + u"değişiklikler kaydedilemez.\r\nGereksiz dosyaları silerek diskte yer açınız; yer açıldığında "_s
            + u"program kaydetmeye kendiliğinden devam eder."_s;
    return u"Veritabanı yazılamıyor: \""_s + klasorYolu + u"\" klasörünün bulunduğu disk salt okunur bağlanmış."_s
        + u"\r\nZiller kayıtlı çizelgeye göre çalmaya devam eder, ancak disk yazılabilir olana kadar yapılan "_s
        + u"değişiklikler kaydedilemez.\r\nDiski yazılabilir olarak yeniden bağlayınız (ya da bağlatınız); "_s
        + u"program o zaman kaydetmeye kendiliğinden devam eder."_s;
}

// SQLite's primary result code of a driver error (0 when there is none).
int sonucKodu(const QSqlError& e)
{
    bool ok = false;
    const int kod = e.nativeErrorCode().toInt(&ok);
    return ok ? (kod & 0xff) : 0;
}

QString diskDoluHatasi(const QString& yol)
{
    return u"Diskte yer kalmadığı için veritabanına yazılamadı: "_s + yol
        + u"\r\nGereksiz dosyaları silerek diskte yer açınız."_s;
}

QString turkceHata(int kod)
{
    const QString yol = QDir::toNativeSeparators(Database::dosyaYolu());
    const QString klasor = QDir::toNativeSeparators(QFileInfo(Database::dosyaYolu()).absolutePath());
    switch (kod) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return u"Veritabanı şu anda başka bir kopya ya da program tarafından kullanılıyor, değişiklik yazılamadı ("_s
            + yol + u"). Birkaç saniye sonra yeniden deneyiniz."_s;
    case 3: // SQLITE_PERM
    case 8: // SQLITE_READONLY
    case 23: // SQLITE_AUTH
        if (diskDurumu(klasor) == Disk::SaltOkunur)
            return u"Veritabanına yazılamadı: \""_s + klasor + u"\" klasörünün bulunduğu disk salt okunur bağlanmış."_s
                + u"\r\nDiski yazılabilir olarak yeniden bağlayınız (ya da bağlatınız)."_s;
        if (diskDurumu(klasor) == Disk::Dolu)
            return diskDoluHatasi(yol);
        return u"Veritabanı dosyasına yazılamıyor: "_s + yol + u"\r\nBu kullanıcıya dosya ve \""_s + klasor
            + u"\" klasörü için yazma izni veriniz."_s;
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return u"Veritabanı dosyası bozuk ya da bir veritabanı dosyası değil: "_s + yol
            + u"\r\nDosya değiştirilmedi. Yedeğinizi bu dosyanın yerine koyunuz."_s;
    case 13: // SQLITE_FULL
        return diskDoluHatasi(yol);
    case 10: // SQLITE_IOERR
        if (diskDurumu(klasor) == Disk::Dolu)
            return diskDoluHatasi(yol);
        return u"Veritabanı dosyası okunurken ya da yazılırken bir disk hatası oluştu: "_s + yol;
    case 14: // SQLITE_CANTOPEN
        return u"Veritabanı dosyası açılamadı: "_s + yol + u"\r\nBu kullanıcıya dosya ve \""_s + klasor
            + u"\" klasörü için okuma ve yazma izni veriniz."_s;
    default:
        return u"Veritabanı işlemi yapılamadı: "_s + yol;
    }
}

QString uriFor(const QString& path, const QString& mode)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + u"?mode="_s + mode;
}

void pragmas(QSqlDatabase& db)
{
    QSqlQuery q(db);
    q.exec(u"PRAGMA journal_mode=WAL"_s);
    q.finish();
}

QString hataMetni(const QSqlError& e)
{
    return e.text().trimmed();
}

// A file that is only read and lacks tables or columns of this version: temporary stand-ins
// of the connection fill the gaps, so that its bell rows are read and ring.
void eksikleriGolgele(QSqlDatabase& db)
{
    SemaEksigi eksik;
    if (semaEksigiBul(db, &eksik, nullptr))
        semaTamamla(db, eksik, false, nullptr);
}

QString eksikMetni(const SemaEksigi& eksik)
{
    return u"Veritabanında bu sürümün kullandığı şunlar eksik: "_s + eksik.metin()
        + u"\r\nZiller veritabanındaki kayıtlara göre çalmaya devam eder. Eksikler, program bu dosyaya "_s
        + u"yazabilen bir kullanıcıyla açıldığında eklenir."_s;
}

// A database file that is a link would make the program open or create a database wherever
// the link points (another account's file, a folder only root reads): refused, untouched.
bool baglantiMi(const QString& yol)
{
    return QFileInfo(yol).isSymLink();
}

QString baglantiMesaji(const QString& yol)
{
    return u"Veritabanı dosyası gerçek bir dosya değil, başka bir yeri gösteren bir bağlantı: "_s
        + QDir::toNativeSeparators(yol)
        + u"\r\nProgram bağlantının gösterdiği dosyayı açmaz ve orada veritabanı oluşturmaz. "_s
        + u"Bağlantıyı kaldırıp veritabanı dosyasının kendisini (ya da yedeğinizi) bu yere koyunuz."_s;
}

std::optional<DbError>& sonHata()
{
    static std::optional<DbError> hata;
    return hata;
}

std::function<void(const DbError&)>& hataBildirimi()
{
    static std::function<void(const DbError&)> bildirim;
    return bildirim;
}

void calistirmaHatasi(const DbError& e)
{
    sonHata() = e;
    // A write refused because this account can only read the file was said at start-up.
    if (hataBildirimi() && acilisKipi == u"rw"_s)
        hataBildirimi()(e);
}

// Runs the schema on a connection; false with the error on the first failing statement.
bool semaKur(QSqlDatabase& db, QSqlError* hata)
{
    QSqlQuery q(db);
    if (!q.exec(u"BEGIN IMMEDIATE"_s)) {
        *hata = q.lastError();
        return false;
    }
    for (const QString& stmt : semaKomutlari()) {
        if (!q.exec(stmt)) {
            *hata = q.lastError();
            q.finish();
            q.exec(u"ROLLBACK"_s);
            return false;
        }
    }
    if (!q.exec(u"COMMIT"_s)) {
        *hata = q.lastError();
        q.exec(u"ROLLBACK"_s);
        return false;
    }
    q.finish();
    return true;
}

// What a start does to a file it may write: adds what the file lacks of this version, and
// names the active timetable where the settings name none that may ring and the file tells
// which one it is (else the school chooses, and the next start looks again).
bool yaziyaHazirla(QSqlDatabase& db, const SemaEksigi& eksik, const QDate& bugun, QSqlError* hata)
{
    const int gun = bugun.isValid() ? bugun.dayOfWeek() : 0;
    if (!semaTamamla(db, eksik, true, hata, gun))
        return false;
    // Not stored (another writer holds the file): the load says that none is chosen.
    etkinCizelgeyiBelirle(db, gun, nullptr);
    return true;
}

// Opens `yol` on a connection of its own with the URI options and runs `islem` on it.
template <typename F> bool ayriBaglantiyla(const QString& ad, const QString& yol, const QString& kip, F islem)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, ad);
        db.setDatabaseName(uriFor(yol, kip));
        db.setConnectOptions(u"QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"_s);
        ok = islem(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(ad);
    return ok;
}

// Whether a process has the database open now: SQLite keeps a lock (a POSIX or an
// open-file-description lock, as the kernel lists it) on the shared-memory file of a WAL
// database for as long as a connection is open, and on the file itself while one works in it.
bool acikTutuluyor(const QString& path)
{
    QList<QByteArray> dugumler;
    for (const QString& yol : { path, path + u"-shm"_s }) {
        struct stat st { };
        if (::stat(QFile::encodeName(yol).constData(), &st) == 0)
            dugumler << QString::asprintf(
                "%02x:%02x:%lu", ::major(st.st_dev), ::minor(st.st_dev), static_cast<unsigned long>(st.st_ino))
                            .toLatin1();
    }
    QFile liste(u"/proc/locks"_s);
    if (dugumler.isEmpty() || !liste.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    for (const QByteArray& satir : liste.readAll().split('\n')) {
        // "2: POSIX  ADVISORY  READ 4242 fe:00:1234 128 128"; "->" lines wait for a lock
        QList<QByteArray> p = satir.simplified().split(' ');
        if (p.size() > 1 && p[1] == "->")
            p.removeAt(1);
        if (p.size() >= 6 && (p[1] == "POSIX" || p[1] == "OFDLCK") && dugumler.contains(p[5]))
            return true;
    }
    return false;
}

QString sicakGunlukMesaji(const QString& path)
{
    return u"Veritabanı dosyasına yazan bir program işini bitiremeden kapanmış: "_s + QDir::toNativeSeparators(path)
        + u"\r\nYanındaki \""_s + QFileInfo(path).fileName()
        + u"-journal\" dosyası yarım kalan yazmayı tutuyor; dosya, bu yazma geri alınmadan okunamaz. "_s
        + u"Dosya değiştirilmedi.\r\nDosyayı yazan programı (bir veritabanı aracı ya da programın eski bir sürümü) "_s
        + u"bu dosyayla yeniden açıp kapatınız; yarım kalan yazma geri alınır. \"-journal\" dosyasını silmeyiniz ya "_s
        + u"da taşımayınız: veritabanı bozulur. Ya da yedeğinizi bu dosyanın yerine koyunuz."_s;
}

// Reads the database at `path` on a connection of its own without writing anything beside it
// (SQLite makes the -wal and -shm files of a WAL database for every reader where the folder
// allows it, and leaves them behind a reader that cannot write):
// - with neither a -wal nor a -journal file nothing is being written into the file: it is
//   read as it stands;
// - a -journal is read past as SQLite's readers do (they write nothing); when it holds a
//   write left unfinished, the read fails with SQLITE_READONLY (`sicakGunluk` tells);
// - a -wal of a connection that is open now is read as that connection's readers do;
// - a -wal left by a writer that ended (a kill, a power cut) is read on a copy in a folder
//   of this user's own, which goes with the read.
// `kip` tells how the file itself was read ("ro", "ro&immutable=1", or "kopya").
template <typename F> bool dokunmadanOku(const QString& ad, const QString& path, F islem, QString* kip = nullptr)
{
    const bool wal = QFileInfo::exists(path + u"-wal"_s);
    const bool journal = QFileInfo::exists(path + u"-journal"_s);
    auto oku = [&](const QString& yol, const QString& k) {
        if (kip)
            *kip = k;
        return ayriBaglantiyla(ad, yol, k, islem);
    };
    if (!wal && !journal)
        return oku(path, u"ro&immutable=1"_s);
    if (!wal || acikTutuluyor(path))
        return oku(path, u"ro"_s);
    const QString gecici = ShellFolders::temp();
    if (gecici.isEmpty())
        return oku(path, u"ro&immutable=1"_s);
    QTemporaryDir kopya(gecici + u"/vt-XXXXXX"_s);
    const QString hedef = kopya.path() + u"/zil.db"_s;
    if (!kopya.isValid() || !QFile::copy(path, hedef) || !QFile::copy(path + u"-wal"_s, hedef + u"-wal"_s))
        return oku(path, u"ro&immutable=1"_s);
    const bool ok = oku(hedef, u"ro"_s);
    if (kip)
        *kip = u"kopya"_s;
    return ok;
}

// Prepares `sql` on `q`, binds `degerler` to its "?" places in order and runs it. Throws
// DbError with the driver's text.
void yurut(QSqlQuery& q, const QString& sql, const QVariantList& degerler)
{
    if (!q.prepare(sql))
        throw DbError::surucuden(q.lastError());
    for (const QVariant& v : degerler)
        q.addBindValue(v);
    if (!q.exec())
        throw DbError::surucuden(q.lastError());
}

bool calistir(const QString& sql, const QVariantList& parametreler)
{
    try {
        sqlYurut(sql, parametreler);
        return true;
    } catch (const DbError& e) {
        calistirmaHatasi(e);
        return false;
    }
}

} // namespace

namespace Database {

QString dosyaYolu()
{
    return programKlasoru() + u"/data/zil.db"_s;
}

QSqlDatabase baglanti()
{
    const QString path = dosyaYolu();
    const QString name = uriFor(path, acilisKipi);
    QSqlDatabase db = QSqlDatabase::contains(kConnection) ? QSqlDatabase::database(kConnection, false)
                                                          : QSqlDatabase::addDatabase(u"QSQLITE"_s, kConnection);
    if (db.databaseName() != name) {
        // The program folder moved (tests): follow it.
        if (db.isOpen())
            db.close();
        db.setDatabaseName(name);
    }
    if (!db.isOpen()) {
        db.setConnectOptions(u"QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT="_s + QString::number(beklemeMs));
        if (baglantiMi(path))
            throw DbError(baglantiMesaji(path), QString());
        if (!QFileInfo::exists(path))
            throw DbError(u"Veritabanı dosyası bulunamadı: "_s + QDir::toNativeSeparators(path), QString());
        if (!db.open())
            throw DbError::surucuden(db.lastError());
        if (acilisKipi == u"rw"_s)
            pragmas(db);
        else
            eksikleriGolgele(db);
    }
    return db;
}

void kapat()
{
    if (islemSayisi > 0 || !QSqlDatabase::contains(kConnection))
        return;
    QSqlDatabase db = QSqlDatabase::database(kConnection, false);
    if (db.isOpen())
        db.close();
}

bool islemVar()
{
    return islemSayisi > 0;
}

int beklemeSuresi()
{
    return beklemeMs;
}

void setBeklemeSuresi(int ms)
{
    beklemeMs = ms;
    if (!QSqlDatabase::contains(kConnection))
        return;
    QSqlDatabase db = QSqlDatabase::database(kConnection, false);
    if (db.isOpen()) {
        QSqlQuery q(db);
        q.exec(u"PRAGMA busy_timeout = "_s + QString::number(ms));
        q.finish();
    }
}

Hazirlik veritabaniniHazirla(const QDate& bugun)
{
    const QString path = dosyaYolu();
    const QFileInfo fi(path);
    const QString yol = QDir::toNativeSeparators(path);
    const QString klasor = fi.absolutePath();
    const QString klasorYolu = QDir::toNativeSeparators(klasor);
    Hazirlik h;
    auto hata = [&h](const QString& mesaj, const QString& ayrinti = {}) {
        h.durum = Hazirlik::Hata;
        h.mesaj = mesaj;
        h.ayrinti = ayrinti;
        return h;
    };
    kapat();
    acilisKipi = u"rw"_s;

    if (fi.isSymLink())
        return hata(baglantiMesaji(path));
    if (fi.exists() && !fi.isFile())
        return hata(u"Veritabanı dosyasının yerinde bir klasör ya da başka bir şey var: "_s + yol
            + u"\r\nBunu başka bir yere taşıyınız; program yeni bir veritabanı oluşturur."_s);

    // A missing or empty (0-byte) file gets the full schema: an empty file holds nothing to lose.
    if (!fi.exists() || fi.size() == 0) {
        if (!QDir().mkpath(klasor))
            return hata(u"Veritabanı klasörü oluşturulamadı: "_s + klasorYolu
                + u"\r\nBu kullanıcıya program klasörü için yazma izni veriniz ya da bu klasörü oluşturunuz."_s);
        if (!yazilabilir(klasor) || (fi.exists() && !yazilabilir(path)))
            return hata(u"Veritabanı dosyası oluşturulamadı: "_s + yol + u"\r\nBu kullanıcıya \""_s + klasorYolu
                + u"\" klasörü ve içindeki dosyalar için yazma izni veriniz."_s);
        const bool vardi = fi.exists();
        QSqlError e;
        const bool ok = ayriBaglantiyla(u"dorvale-create"_s, path, u"rwc"_s, [&e](QSqlDatabase& db) {
            if (!db.open()) {
                e = db.lastError();
                return false;
            }
            return semaKur(db, &e);
        });
        if (!ok) {
            if (!vardi)
                QFile::remove(path);
            return hata(
                u"Veritabanı dosyası oluşturulamadı: "_s + yol + u"\r\n"_s + turkceHata(sonucKodu(e)), hataMetni(e));
        }
        return h;
    }

    if (!fi.isReadable())
        return hata(u"Veritabanı dosyası okunamıyor: "_s + yol
            + u"\r\nBu kullanıcıya dosya için okuma ve yazma izni veriniz."_s);

    // Is it a database at all, and this program's? Read only, so that a damaged file or
    // another program's database is never changed. A disk that is full or mounted read-only
    // takes no write whatever the account may do: the file is read as it stands, as for an
    // account that may not write it.
    Disk disk = diskDurumu(klasor);
    const bool hakli = yazilabilir(path) && yazilabilir(klasor);
    bool yazar = hakli && disk == Disk::Uygun;
    QSqlError e;
    bool tablosuz = false;
    bool bizim = false;
    auto okunuyor = [&e, &tablosuz, &bizim](QSqlDatabase& db) {
        if (!db.open()) {
            e = db.lastError();
            return false;
        }
        QSqlQuery q(db);
        const bool ok = q.exec(u"SELECT count(*), sum(type='table' AND lower(name)='ayarlar'), "
                               u"sum(type='table' AND lower(name)='dersczlg') FROM sqlite_master"_s)
            && q.next();
        if (ok) {
            tablosuz = q.value(0).toInt() == 0;
            // The settings or the bell rows: a file that lost the other table is still ours.
            bizim = q.value(1).toInt() > 0 || q.value(2).toInt() > 0;
        } else {
            e = q.lastError();
        }
        q.finish();
        return ok;
    };
    // Read only and without a trace: a damaged file or another program's database is left
    // exactly as it was, its folder too.
    QString kip;
    bool ok = dokunmadanOku(u"dorvale-check"_s, path, okunuyor, &kip);
    if (!ok && sonucKodu(e) == 8 && QFileInfo::exists(path + u"-journal"_s))
        return hata(sicakGunlukMesaji(path), hataMetni(e));
    if (!ok && !yazar && kip == u"ro"_s) {
        // The folder does not take the journal's shared-memory file: read the file as it stands.
        kip = u"ro&immutable=1"_s;
        ok = ayriBaglantiyla(u"dorvale-check"_s, path, kip, okunuyor);
    }
    if (!ok)
        return hata(turkceHata(sonucKodu(e)), hataMetni(e));
    if (!tablosuz && !bizim)
        return hata(u"Veritabanı dosyası bu programın veritabanı değil; içinde ayar ve zil tabloları yok: "_s + yol
            + u"\r\nBaşka bir programın dosyası olabilir. Dosya değiştirilmedi. Programın kendi veritabanını "_s
            + u"ya da yedeğinizi bu dosyanın yerine koyunuz; dosyayı kaldırırsanız program yeni bir veritabanı oluşturur."_s);
    if (yazar && !ayriBaglantiyla(u"dorvale-check"_s, path, u"rw"_s, okunuyor)
        && (sonucKodu(e) == 10 || sonucKodu(e) == 13)) {
        // SQLite could not even make the shared-memory file of its journal: the disk is full.
        disk = Disk::Dolu;
        yazar = false;
    }
    if (yazar)
        kip = u"rw"_s;
    else if (kip != u"ro"_s && ayriBaglantiyla(u"dorvale-check"_s, path, u"ro"_s, okunuyor))
        kip = u"ro"_s; // this program's file: read so that the writes of a copy that can write show
    else if (kip != u"ro"_s)
        kip = u"ro&immutable=1"_s;
    // A database without a single table (a first start that ended before its schema was
    // written) holds nothing to lose: it gets the schema like a missing file.
    if (tablosuz && yazar) {
        const bool kuruldu = ayriBaglantiyla(u"dorvale-create"_s, path, u"rw"_s, [&e](QSqlDatabase& db) {
            if (!db.open()) {
                e = db.lastError();
                return false;
            }
            return semaKur(db, &e);
        });
        if (!kuruldu)
            return hata(
                u"Veritabanı dosyası oluşturulamadı: "_s + yol + u"\r\n"_s + turkceHata(sonucKodu(e)), hataMetni(e));
    }
    // An older version's file, or one that lost a table or column: what this version reads
    // is added, with the values the older rows meant. Where that cannot be written, the file
    // is read as it stands and stand-ins of the connection fill the gaps.
    SemaEksigi eksik;
    bool tamamlandi = true;
    QSqlError tamamlamaHatasi;
    ayriBaglantiyla(u"dorvale-check"_s, path, kip, [&](QSqlDatabase& db) {
        if (!db.open() || !semaEksigiBul(db, &eksik, &e))
            return false;
        if (yazar)
            tamamlandi = yaziyaHazirla(db, eksik, bugun, &tamamlamaHatasi);
        return true;
    });
    acilisKipi = kip;
    if (!tamamlandi) {
        acilisKipi = u"ro"_s;
        h.durum = Hazirlik::SaltOkunur;
        h.mesaj = u"Veritabanında bu sürümün kullandığı şunlar eksik ve eklenemedi: "_s + eksik.metin() + u"\r\n"_s
            + turkceHata(sonucKodu(tamamlamaHatasi))
            + u"\r\nZiller veritabanındaki kayıtlara göre çalmaya devam eder, ancak yapılan değişiklikler "_s
            + u"kaydedilemez. Sorunu giderip programı yeniden başlatınız; eksikler o zaman eklenir."_s;
        h.ayrinti = hataMetni(tamamlamaHatasi);
        return h;
    }
    if (!yazar) {
        h.durum = Hazirlik::SaltOkunur;
        if (disk == Disk::SaltOkunur || (hakli && disk == Disk::Dolu))
            h.mesaj = diskMesaji(disk, klasorYolu);
        else
            h.mesaj = u"Veritabanı dosyasına bu kullanıcı yazamıyor: "_s + yol
                + u"\r\nZiller kayıtlı çizelgeye göre çalmaya devam eder, ancak yapılan değişiklikler kaydedilemez."_s
                + u"\r\nBu kullanıcıya dosya ve \""_s + klasorYolu + u"\" klasörü için yazma izni veriniz."_s;
        if (!eksik.bos())
            h.mesaj += u"\r\n"_s + eksikMetni(eksik);
    }
    return h;
}

QSqlRecord ilkSatirOku(const QString& sql)
{
    const QString path = dosyaYolu();
    if (baglantiMi(path))
        throw DbError(baglantiMesaji(path), QString());
    if (!QFileInfo::exists(path))
        throw DbError(u"Veritabanı dosyası bulunamadı: "_s + QDir::toNativeSeparators(path), QString());
    QSqlError e;
    QSqlRecord satir;
    const bool ok = dokunmadanOku(u"dorvale-oku"_s, path, [&e, &satir, &sql](QSqlDatabase& db) {
        if (!db.open()) {
            e = db.lastError();
            return false;
        }
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            e = q.lastError();
            return false;
        }
        if (q.next())
            satir = q.record();
        q.finish();
        return true;
    });
    if (!ok) {
        if (sonucKodu(e) == 8 && QFileInfo::exists(path + u"-journal"_s))
            throw DbError(sicakGunlukMesaji(path), hataMetni(e));
        throw DbError::surucuden(e);
    }
    return satir;
}

bool yazmayaDon(const QDate& bugun)
{
    if (acilisKipi == u"rw"_s || islemSayisi > 0)
        return false;
    const QString path = dosyaYolu();
    const QFileInfo fi(path);
    const QString klasor = fi.absolutePath();
    if (fi.isSymLink() || !fi.isFile() || diskDurumu(klasor) != Disk::Uygun || !yazilabilir(path)
        || !yazilabilir(klasor))
        return false;
    // Opened for writing as at a start: what the file lacks of this version is added first.
    const bool ok = ayriBaglantiyla(u"dorvale-yazma"_s, path, u"rw"_s, [&bugun](QSqlDatabase& db) {
        SemaEksigi eksik;
        return db.open() && semaEksigiBul(db, &eksik, nullptr) && yaziyaHazirla(db, eksik, bugun, nullptr);
    });
    if (!ok)
        return false;
    acilisKipi = u"rw"_s;
    kapat(); // the next use opens the file for writing
    return true;
}

bool veritabaniHazirla(QString* hata)
{
    const Hazirlik h = veritabaniniHazirla();
    if (h.durum == Hazirlik::Hata && hata)
        *hata = h.mesaj;
    return h.durum != Hazirlik::Hata;
}

} // namespace Database

DbError::DbError(const QString& mesaj, QString ayrinti)
    : std::runtime_error(mesaj.toStdString())
    , ayrinti_(std::move(ayrinti))
{ }

DbError DbError::surucuden(const QSqlError& hata)
{
    return DbError(turkceHata(sonucKodu(hata)), hataMetni(hata));
}

Islem::Islem()
{
    QSqlDatabase db = Database::baglanti();
    // IMMEDIATE: the write lock is taken here, under the busy time-out. A deferred BEGIN that
    // later upgrades to a write fails at once when another copy is writing.
    QSqlQuery q(db);
    if (!q.exec(u"BEGIN IMMEDIATE"_s))
        throw DbError::surucuden(q.lastError());
    q.finish();
    acik_ = true;
    ++islemSayisi;
}

Islem::~Islem()
{
    if (!acik_)
        return;
    --islemSayisi;
    QSqlDatabase db = QSqlDatabase::database(kConnection, false);
    if (db.isOpen())
        db.rollback();
}

void Islem::commit()
{
    if (!acik_)
        return;
    QSqlDatabase db = QSqlDatabase::database(kConnection, false);
    if (!db.commit())
        throw DbError::surucuden(db.lastError());
    acik_ = false;
    --islemSayisi;
}

QString baglantiCumlesi()
{
    return u"QSQLITE;Data Source="_s + Database::dosyaYolu();
}

bool sqlCalistir(const QString& sql, const QVariantList& parametreler)
{
    return calistir(sql, parametreler);
}

void sqlYurut(const QString& sql, const QVariantList& parametreler)
{
    QSqlDatabase db = Database::baglanti();
    QSqlQuery q(db);
    yurut(q, sql, parametreler);
    q.finish();
}

std::optional<DbError> sqlSonHatasi()
{
    return sonHata();
}

void setSqlHataBildirimi(std::function<void(const DbError&)> bildirim)
{
    hataBildirimi() = std::move(bildirim);
}

bool sqlCalistirKapat(const QString& sql, const QVariantList& parametreler)
{
    const bool ok = calistir(sql, parametreler);
    Database::kapat();
    return ok;
}

int Recordset::columnIndex(const QString& name) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Recordset::field(int row, const QString& column) const
{
    const int c = columnIndex(column);
    if (c < 0)
        throw DbError("Alan bulunamadı: " + column.toStdString());
    return field(row, c);
}

QVariant Recordset::field(int row, int ordinal) const
{
    if (row < 0 || row >= recordCount() || ordinal < 0 || ordinal >= columns_.size())
        throw DbError("Kayıt yok");
    return rows_[static_cast<size_t>(row)].values[static_cast<size_t>(ordinal)];
}

void Recordset::setField(int row, const QString& column, const QVariant& value)
{
    const int c = columnIndex(column);
    if (c < 0)
        throw DbError("Alan bulunamadı: " + column.toStdString());
    setField(row, c, value);
}

void Recordset::setField(int row, int ordinal, const QVariant& value)
{
    if (row < 0 || row >= recordCount() || ordinal < 0 || ordinal >= columns_.size())
        throw DbError("Kayıt yok");
    Row& r = rows_[static_cast<size_t>(row)];
    r.values[static_cast<size_t>(ordinal)] = value;
    r.changed[static_cast<size_t>(ordinal)] = true;
}

int Recordset::addNew()
{
    Row r;
    r.values.resize(static_cast<size_t>(columns_.size()));
    r.changed.assign(static_cast<size_t>(columns_.size()), false);
    r.isNew = true;
    rows_.push_back(std::move(r));
    return recordCount() - 1;
}

void Recordset::update()
{
    if (table_.isEmpty())
        throw DbError("Kayıt kümesinin tablosu yok");
    QSqlDatabase db = Database::baglanti();
    const QString table = u'"' + table_ + u'"';
    for (Row& r : rows_) {
        QStringList cols;
        QVariantList values;
        for (size_t i = 0; i < r.values.size(); ++i) {
            if (!r.changed[i] || static_cast<int>(i) == keyColumn_)
                continue;
            cols << u'"' + columns_[static_cast<int>(i)] + u'"';
            values << r.values[i];
        }
        if (!r.isNew && cols.isEmpty())
            continue;
        QSqlQuery q(db);
        QString sql;
        if (r.isNew) {
            if (cols.isEmpty())
                sql = u"INSERT INTO "_s + table + u" DEFAULT VALUES"_s;
            else
                sql = u"INSERT INTO "_s + table + u" ("_s + cols.join(u',') + u") VALUES ("_s
                    + QStringList(cols.size(), u"?"_s).join(u',') + u')';
        } else {
            if (keyColumn_ < 0)
                throw DbError("Anahtar alanı olmayan kayıt güncellenemez");
            QStringList sets;
            for (const QString& c : cols)
                sets << c + u"=?"_s;
            sql = u"UPDATE "_s + table + u" SET "_s + sets.join(u',') + u" WHERE \""_s + columns_[keyColumn_]
                + u"\"=?"_s;
            values << r.values[static_cast<size_t>(keyColumn_)];
        }
        yurut(q, sql, values);
        if (r.isNew) {
            const QVariant id = q.lastInsertId();
            if (keyColumn_ >= 0)
                r.values[static_cast<size_t>(keyColumn_)] = id;
            // Columns left out take their defaults in the table; read them back so the
            // row in memory matches the stored one.
            if (id.isValid()) {
                QSqlQuery back(db);
                back.prepare(u"SELECT * FROM "_s + table + u" WHERE rowid=?"_s);
                back.addBindValue(id);
                if (back.exec() && back.next()) {
                    const QSqlRecord rec = back.record();
                    for (int i = 0; i < rec.count(); ++i) {
                        const int c = columnIndex(rec.fieldName(i));
                        if (c >= 0 && !r.changed[static_cast<size_t>(c)])
                            r.values[static_cast<size_t>(c)] = back.value(i);
                    }
                }
                back.finish();
            }
        }
        q.finish();
        r.isNew = false;
        std::fill(r.changed.begin(), r.changed.end(), false);
    }
}

void adoBagla(Recordset& kayit, const QString& sql, const QVariantList& parametreler)
{
    QSqlDatabase db = Database::baglanti();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    yurut(q, sql, parametreler);

    kayit.rows_.clear();
    kayit.columns_.clear();
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        kayit.columns_ << rec.fieldName(i);
    while (q.next()) {
        Recordset::Row r;
        r.values.reserve(static_cast<size_t>(rec.count()));
        for (int i = 0; i < rec.count(); ++i)
            r.values.push_back(q.value(i));
        r.changed.assign(static_cast<size_t>(rec.count()), false);
        kayit.rows_.push_back(std::move(r));
    }
    q.finish();

    static const QRegularExpression from(
        u"\\bfrom\\s+\"?([A-Za-z_][A-Za-z0-9_]*)"_s, QRegularExpression::CaseInsensitiveOption);
    const auto m = from.match(sql);
    kayit.table_ = m.hasMatch() ? m.captured(1) : QString();
    kayit.keyColumn_ = kayit.columnIndex(u"ID"_s);
}

} // namespace dorvale
