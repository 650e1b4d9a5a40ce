#include "registry.hpp"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>

#include <QStandardPaths>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {

// Values are stored as "sz:<text>" or "dw:<number>" so that a number is never read as
// text or the reverse. Keys are stored folded to lower case: key paths and value names
// compare without regard to case.
const QString kText = QStringLiteral("sz:");
const QString kDword = QStringLiteral("dw:");

QString settingsKey(const QString& keyPath, const QString& name)
{
    QStringList parts;
    for (const QString& part : keyPath.split(u'\\', Qt::SkipEmptyParts))
        parts << part.trimmed().toLower();
    // QSettings treats both slashes as separators inside a key; keep a name whole.
    QString value = name.toLower();
    value.replace(u'/', u'\x01').replace(u'\\', u'\x02');
    parts << (value.isEmpty() ? u"@default"_s : value);
    return parts.join(u'/');
}

// Files the settings reader found damaged, with their size and time then. The reader keeps
// what it parsed of a file for later readers in the process and tells only the first that
// the file was damaged; the later ones would overwrite it.
struct BozukIz {
    qint64 boyut = 0;
    QDateTime zaman;
};
QMutex bozukKilidi;
QHash<QString, BozukIz> bozuklar;

// Whether the file that `s` read is damaged; notes it when `s` is the reader that found it.
bool bozukOkundu(const QSettings& s, const QString& file)
{
    const QFileInfo fi(file);
    const QMutexLocker kilit(&bozukKilidi);
    if (s.status() == QSettings::FormatError) {
        bozuklar.insert(file, { fi.size(), fi.lastModified() });
        return true;
    }
    const auto it = bozuklar.constFind(file);
    if (it == bozuklar.cend())
        return false;
    if (fi.exists() && fi.size() == it->boyut && fi.lastModified() == it->zaman)
        return true;
    bozuklar.erase(it); // replaced or mended since
    return false;
}

// Something other than a regular file in the file's place (a folder, a pipe, a device,
// directly or through a link) is never opened: a pipe would hold the reader for good.
bool duzDosyaDegil(const QString& file)
{
    const QFileInfo fi(file);
    return (fi.exists() || fi.isSymLink()) && !fi.isFile();
}

QSettings* topluOkuyucu(const QString& file);

QVariant readRaw(const QString& file, const QString& key)
{
    if (duzDosyaDegil(file))
        return {};
    if (QSettings* s = topluOkuyucu(file)) {
        bozukOkundu(*s, file);
        return s->value(key);
    }
    QSettings s(file, QSettings::IniFormat);
    bozukOkundu(s, file);
    return s.value(key);
}

std::function<void(const QString&)>& yazmaHatasiBildirimi()
{
    static std::function<void(const QString&)> bildirim;
    return bildirim;
}

void yazildiMi(const QSettings& s, const QString& file)
{
    if (s.status() != QSettings::NoError && yazmaHatasiBildirimi())
        yazmaHatasiBildirimi()(file);
}

// A link to the file is written through only when it points at a regular file of this
// user's: the write replaces the file it points at, which must never be a device, a
// folder or another account's file.
bool baglantiYazilabilir(const QString& file)
{
    const QByteArray yol = QFile::encodeName(file);
    struct stat st { };
    if (::lstat(yol.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return true;
    return ::stat(yol.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid();
}

// Whether a write can replace the file: it writes a new file in the folder and renames it over
// the old one, and keeps a damaged file as a copy there first.
bool dosyaYazilabilir(const QString& file)
{
    const QByteArray klasor = QFile::encodeName(QFileInfo(file).absolutePath());
    return ::access(klasor.constData(), W_OK | X_OK) == 0;
}

// A settings file with lines the reader could not take is kept whole beside it before the
// first write replaces it with the values that could be read. Each damage keeps its own copy:
// "<file>.bozuk", then "<file>.bozuk.2", "<file>.bozuk.3"... An earlier copy is never
// overwritten; a copy that holds the file as it is now is this damage's own (kept already).
// Anything but a plain file under a name (a link, a folder) is passed over.
QString bozukKopyasi(const QString& file)
{
    constexpr int kEnCok = 1000;
    QByteArray simdiki;
    bool okundu = false;
    for (int n = 1;; ++n) {
        const QString ad = n == 1 ? file + u".bozuk"_s : file + u".bozuk."_s + QString::number(n);
        const QFileInfo fi(ad);
        if ((!fi.exists() && !fi.isSymLink()) || n >= kEnCok)
            return ad;
        if (fi.isSymLink() || !fi.isFile())
            continue;
        if (!okundu) {
            QFile f(file);
            okundu = true;
            if (f.open(QIODevice::ReadOnly))
                simdiki = f.readAll();
        }
        if (fi.size() != simdiki.size())
            continue;
        QFile kopya(ad);
        if (kopya.open(QIODevice::ReadOnly) && kopya.readAll() == simdiki)
            return ad;
    }
}

// Whether a write may replace the file that `s` read: something other than a regular file in
// its place, or a link that may not be written through, is left as it is and the write is
// reported as not done. A damaged file is first kept as its copy.
bool yazilabilir(const QSettings* s, const QString& file)
{
    bool tamam = baglantiYazilabilir(file) && !duzDosyaDegil(file);
    if (tamam && s && bozukOkundu(*s, file)) {
        const QString kopya = bozukKopyasi(file);
        // Either this damage's copy is there already, or a free name takes it.
        tamam = (QFileInfo(kopya).isFile() && !QFileInfo(kopya).isSymLink()) || QFile::copy(file, kopya);
    }
    if (!tamam && yazmaHatasiBildirimi())
        yazmaHatasiBildirimi()(file);
    return tamam;
}

using Degerler = QList<QPair<QString, QString>>; // stored keys and values, in write order

// While a batch is open, each file is read once: one reader per file holds what it read and
// takes the batch's writes, and writes the file once when the batch ends.
// Only the thread that opened the batch takes part in it.
int topluDerinlik = 0;
QThread* topluIplik = nullptr;
std::map<QString, std::unique_ptr<QSettings>> topluOkuyucular;

QSettings* topluOkuyucu(const QString& file)
{
    if (topluDerinlik == 0 || QThread::currentThread() != topluIplik)
        return nullptr;
    auto& s = topluOkuyucular[file];
    if (!s)
        s = std::make_unique<QSettings>(file, QSettings::IniFormat);
    return s.get();
}

// Writes what `s` holds into its file and reports a write that did not land. The reader of a
// damaged file (kept whole beside it by now) refuses to write it: a new reader takes every
// value it holds and writes them.
void yazVeBildir(QSettings& s, const QString& file)
{
    // Whether the file as it stands is kept: asked before the sync, which reads the file
    // (and finds the damage) and may already write into it.
    const bool saklandi = QFileInfo::exists(bozukKopyasi(file));
    s.sync();
    if (s.status() == QSettings::FormatError && saklandi) {
        QSettings yeni(file, QSettings::IniFormat);
        for (const QString& anahtar : s.allKeys())
            yeni.setValue(anahtar, s.value(anahtar));
        yeni.sync();
        yazildiMi(yeni, file);
        return;
    }
    yazildiMi(s, file);
}

// One write of the file for all `degerler`: all of them land, or (a failed write) none.
void yaz(const QString& file, const Degerler& degerler)
{
    if (degerler.isEmpty() || !yazilabilir(nullptr, file))
        return;
    QDir().mkpath(QFileInfo(file).absolutePath());
    std::optional<QSettings> kendi;
    QSettings* s = topluOkuyucu(file);
    if (!s)
        s = &kendi.emplace(file, QSettings::IniFormat);
    if (!yazilabilir(s, file))
        return;
    // A value the file holds already is not written again: a write replaces the whole file.
    bool degisti = false;
    for (const auto& [anahtar, deger] : degerler) {
        if (s->value(anahtar) == deger)
            continue;
        s->setValue(anahtar, deger);
        degisti = true;
    }
    if (!kendi || !degisti)
        return; // written when the batch ends, or nothing to write
    yazVeBildir(*s, file); // one atomic replace of the file
}

} // namespace

Registry::Toplu::Toplu()
{
    if (topluDerinlik > 0 && QThread::currentThread() != topluIplik)
        return; // another thread's batch stands: this one writes as usual
    topluIplik = QThread::currentThread();
    ++topluDerinlik;
    acik_ = true;
}

Registry::Toplu::~Toplu()
{
    if (!acik_ || --topluDerinlik > 0)
        return;
    const auto okuyucular = std::exchange(topluOkuyucular, {});
    for (const auto& [dosya, s] : okuyucular)
        yazVeBildir(*s, dosya);
}

Registry::Registry()
    : file_(defaultFile())
{ }

Registry::Registry(QString iniFile)
    : file_(std::move(iniFile))
{ }

QString Registry::defaultFile()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + u"/.config"_s;
    return base + u"/Vantoro/Dorvale.ini"_s;
}

QString Registry::readText(const QString& keyPath, const QString& name) const
{
    const QVariant raw = readRaw(file_, settingsKey(keyPath, name));
    if (raw.typeId() != QMetaType::QString)
        return {};
    const QString stored = raw.toString();
    if (!stored.startsWith(kText))
        return {};
    QString text = stored.mid(kText.size());
    // A text value ends at its first NUL character, as the program always read it.
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

qint32 Registry::readDword(const QString& keyPath, const QString& name) const
{
    const QVariant raw = readRaw(file_, settingsKey(keyPath, name));
    if (raw.typeId() != QMetaType::QString)
        return 0;
    const QString stored = raw.toString();
    if (!stored.startsWith(kDword))
        return 0;
    bool ok = false;
    const qint64 n = stored.mid(kDword.size()).toLongLong(&ok);
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<quint32>::max())
        return 0;
    return static_cast<qint32>(static_cast<quint32>(n));
}

void Registry::writeText(const QString& keyPath, const QString& name, const QString& value)
{
    yaz(file_, { { settingsKey(keyPath, name), kText + value } });
}

void Registry::writeDword(const QString& keyPath, const QString& name, qint32 value)
{
    yaz(file_, { { settingsKey(keyPath, name), kDword + QString::number(value) } });
}

bool Registry::contains(const QString& keyPath, const QString& name) const
{
    return readRaw(file_, settingsKey(keyPath, name)).isValid();
}

void Registry::writeMany(const QList<Deger>& degerler)
{
    Degerler liste;
    for (const Deger& d : degerler)
        liste.append({ settingsKey(d.keyPath, d.name),
            d.value.typeId() == QMetaType::QString ? kText + d.value.toString()
                                                   : kDword + QString::number(d.value.toInt()) });
    yaz(file_, liste);
}

void Registry::remove(const QString& keyPath, const QString& name)
{
    if (!QFileInfo::exists(file_) || duzDosyaDegil(file_))
        return;
    std::optional<QSettings> kendi;
    QSettings* s = topluOkuyucu(file_);
    if (!s)
        s = &kendi.emplace(file_, QSettings::IniFormat);
    const QString key = settingsKey(keyPath, name);
    if (!s->contains(key) || !yazilabilir(s, file_))
        return;
    s->remove(key);
    if (kendi)
        yazVeBildir(*s, file_); // else written when the batch ends
}

QString Registry::okumaSorunu() const
{
    const QFileInfo fi(file_);
    if (!fi.exists() && !fi.isSymLink())
        return {};
    const QString yol = QDir::toNativeSeparators(file_);
    // What the program does about a damaged file: it neither reads nor overwrites it.
    const QString neYapilir = u"\r\nSeçenekler başlangıç değerleriyle kullanılıyor ve program bu dosyaya yazmıyor; "_s
        + u"seçeneklerde yapılan değişiklikler kaydedilmez."_s;
    if (!baglantiYazilabilir(file_))
        return u"Ayarlar dosyası gerçek bir dosya değil, bu kullanıcının düz bir dosyasını göstermeyen bir bağlantı: "_s
            + yol + u"\r\nProgram bağlantının gösterdiği yere yazmaz; seçeneklerde yapılan değişiklikler kaydedilmez."_s
            + u"\r\nBağlantıyı kaldırınız ya da bu kullanıcının bir dosyasını göstermesini sağlayınız."_s;
    if (!fi.isFile())
        return u"Ayarlar dosyasının yerinde bir klasör ya da başka bir şey var: "_s + yol + neYapilir
            + u"\r\nBunu başka bir yere taşıyınız; program yeni bir ayarlar dosyası oluşturur."_s;
    if (!fi.isReadable())
        return u"Ayarlar dosyası okunamıyor: "_s + yol
            + u"\r\nBu kullanıcıya dosya için okuma ve yazma izni veriniz."_s;
    if (bozuk() && !dosyaYazilabilir(file_))
        // Neither rewritten nor kept as a copy: the folder takes neither.
        return u"Ayarlar dosyası bozuk, bazı satırları okunamadı: "_s + yol
            + u"\r\nOkunabilen seçenekler kullanılıyor, okunamayanlar başlangıç değerleriyle. Dosyaya ya da "_s
            + u"bulunduğu \""_s + QDir::toNativeSeparators(fi.absolutePath())
            + u"\" klasörüne yazılamadığı için dosya olduğu gibi kalır ve seçeneklerde yapılan değişiklikler "_s
            + u"kaydedilemez.\r\nBu kullanıcıya dosya ve klasör için yazma izni veriniz ya da klasörün bulunduğu "_s
            + u"diski yazılabilir olarak bağlayınız."_s;
    if (bozuk())
        return u"Ayarlar dosyası bozuk, bazı satırları okunamadı: "_s + yol
            + u"\r\nOkunabilen seçenekler kullanılıyor, okunamayanlar başlangıç değerleriyle. Dosya ilk kayıtta "_s
            + u"okunabilen değerlerle yeniden yazılır; bozuk hâli \""_s + QDir::toNativeSeparators(bozukKopyasi(file_))
            + u"\" adıyla saklanır."_s;
    return {};
}

bool Registry::bozuk() const
{
    const QFileInfo fi(file_);
    if (!fi.exists() && !fi.isSymLink())
        return false;
    if (duzDosyaDegil(file_))
        return true;
    if (!fi.isReadable())
        return false; // a permission matter, not damage
    QSettings s(file_, QSettings::IniFormat);
    return bozukOkundu(s, file_);
}

void Registry::artiklariTemizle(int enAzSaniye) const
{
    const QFileInfo fi(file_);
    // The save writes a copy named after the file with six letters or digits added, then
    // renames it over the file.
    const QRegularExpression kalip(u"^"_s + QRegularExpression::escape(fi.fileName()) + u"\\.[A-Za-z0-9]{6}$"_s);
    // The folder is opened once, without following a link; names are checked and deleted
    // relative to it, so nothing outside it can be reached.
    const int klasor
        = ::open(QFile::encodeName(fi.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (klasor < 0)
        return;
    DIR* d = ::fdopendir(klasor);
    if (!d) {
        ::close(klasor);
        return;
    }
    const qint64 sinir = QDateTime::currentSecsSinceEpoch() - enAzSaniye;
    while (const dirent* e = ::readdir(d)) {
        if (!kalip.match(QFile::decodeName(e->d_name)).hasMatch())
            continue;
        struct stat st { };
        if (::fstatat(klasor, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != ::getuid() || st.st_mtime > sinir)
            continue;
        ::unlinkat(klasor, e->d_name, 0); // a copy that cannot be deleted stays
    }
    ::closedir(d);
}

void Registry::setYazmaHatasiBildirimi(std::function<void(const QString&)> bildirim)
{
    yazmaHatasiBildirimi() = std::move(bildirim);
}

} // namespace dorvale
