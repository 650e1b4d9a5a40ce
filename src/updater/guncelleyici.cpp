#include "guncelleyici.hpp"

#include "dosyadegistirici.hpp"
#include "imzadogrulayici.hpp"
#include "internetfile.hpp"
#include "kayit.hpp"
#include "metincozucu.hpp"
#include "prompts.hpp"
#include "shell.hpp"
#include "sunucumetni.hpp"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <limits>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {
// A signature file is 64 bytes; anything much larger is not one.
constexpr qint64 kEnBuyukImza = 64 * 1024;
// The program file's name is a line; anything much larger is not one.
constexpr qint64 kEnBuyukAd = 64 * 1024;
const QString kDurduruldu = u"Güncelleme durduruldu"_s;
const QString kIndirmeHatasi = u"Dosya İndirme Hatası Oluştu:"_s;
// The title of the download-error box: the updater's application title.
const QString kUygulamaBasligi = u"Project1"_s;
// The server names a file beside its texts: a plain name, never a path, a parent folder,
// a query or a fragment (in plain or encoded form), nor a name with control characters.
bool duzDosyaAdi(const QString& ad)
{
    if (ad.isEmpty() || ad == u"."_s || ad.contains(u".."_s))
        return false;
    for (const QChar c : ad) {
        if (c == u'/' || c == u'\\' || c == u'?' || c == u'#' || c == u'%' || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

} // namespace

Guncelleyici::Guncelleyici(
    Prompts& prompts, Shell& shell, GuncelleyiciAyarlari ayarlar, QString programKlasoru, QObject* parent)
    : QObject(parent)
    , prompts_(prompts)
    , shell_(shell)
    , ayarlar_(std::move(ayarlar))
    , klasor_(std::move(programKlasoru))
    , metin_(new SunucuMetni(prompts, this))
    , ctlIFile_(new InternetFile(this))
{
    connect(ctlIFile_, &InternetFile::DownloadProgress, this, &Guncelleyici::ctlIFile_DownloadProgress);
    connect(ctlIFile_, &InternetFile::DownloadCancelled, this, &Guncelleyici::ctlIFile_DownloadCancelled);
    connect(ctlIFile_, &InternetFile::DownloadError, this, &Guncelleyici::ctlIFile_DownloadError);
    connect(ctlIFile_, &InternetFile::DownloadComplete, this, &Guncelleyici::ctlIFile_DownloadComplete);
}

Guncelleyici::~Guncelleyici()
{
    // Nothing may call back into a half-destroyed procedure.
    ctlIFile_->disconnect(this);
    metin_->iptal();
}

void Guncelleyici::setZamanAsimi(int ms)
{
    metin_->setZamanAsimi(ms);
    ctlIFile_->setZamanAsimi(ms);
}

QString Guncelleyici::programDosyasi() const
{
    return QDir(klasor_).filePath(u"Dorvale"_s);
}
QString Guncelleyici::yedekDosyasi() const
{
    return QDir(klasor_).filePath(u"Dorvale_eski"_s);
}
QString Guncelleyici::indirmeDosyasi() const
{
    return QDir(klasor_).filePath(u"dorvale_down"_s);
}

QString Guncelleyici::imzaDosyasiAdi(const QString& programDosyasiAdi)
{
    return programDosyasiAdi + u".sig"_s;
}

QString Guncelleyici::sunucuYolu() const
{
    QString adres = ayarlar_.sunucuAdresi;
    while (adres.endsWith(u'/'))
        adres.chop(1);
    return adres + u"/dorvale/"_s;
}

void Guncelleyici::durumYaz(const QString& metin)
{
    gorunum_.durum = metin;
    emit gorunumDegisti();
}

void Guncelleyici::dugmeler(bool basla, bool iptal, bool kapat)
{
    gorunum_.basla = basla;
    gorunum_.btniptal = iptal;
    gorunum_.cmdClose = kapat;
    emit gorunumDegisti();
}

void Guncelleyici::Form_Load()
{
    dosyaKalsin_ = true;
}

void Guncelleyici::basla_Click()
{
    // One update at a time: a second press while one runs does nothing.
    if (asama_ != Asama::Hazir)
        return;
    asama_ = Asama::SurumOkunuyor;
    durumYaz(u"İnternet bağlantınız kontrol ediliyor"_s);
    metin_->UrlOku(sunucuYolu() + u"surumZil2.txt"_s, [this](const QString& metin, bool) { surumOkundu(metin); });
}

void Guncelleyici::baglantiYok()
{
    prompts_.message(u"Lütfen internet bağlantınızı kontrol ederek yeniden deneyiniz."_s, Prompts::Icon::Information,
        Prompts::Buttons::Ok, u"Güncelleme Hatası"_s);
    durumYaz(u"İnternet bağlantısı sağlanamadı"_s);
}

void Guncelleyici::surumOkundu(const QString& metin)
{
    if (asama_ != Asama::SurumOkunuyor)
        return;
    // The version text only has to be there: any text goes on, "no" included.
    if (bosluklariAt(metin).isEmpty()) {
        asama_ = Asama::Hazir;
        baglantiYok();
        return;
    }
    asama_ = Asama::DosyaAdiOkunuyor;
    dugmeler(false, true, false);
    onbellektekiProgramiSil();
    metin_->veriAl(
        sunucuYolu() + u"zildosya2.txt"_s, kEnBuyukAd, [this](const SunucuMetni::Yanit& y) { dosyaAdiOkundu(y); });
}

void Guncelleyici::onbellektekiProgramiSil()
{
    const QString onbellek = regOku(RegKok::CurrentUser, QString::fromUtf16(shellFoldersAnahtari), u"Cache"_s);
    if (!onbellek.isEmpty())
        QFile::remove(QDir(onbellek).filePath(u"Dorvale"_s)); // a failure is ignored
}

void Guncelleyici::dosyaAdiOkundu(const SunucuMetni::Yanit& yanit)
{
    if (asama_ != Asama::DosyaAdiOkunuyor)
        return;
    if (!yanit.basarili) {
        QString neden;
        if (yanit.durum == 0)
            neden = u"Sunucuya ulaşılamadı."_s;
        else if (yanit.durum < 200 || yanit.durum >= 300)
            neden = u"Sunucunun yanıtı: HTTP "_s + QString::number(yanit.durum);
        else
            neden = u"Sunucunun yanıtı eksik ya da bozuk."_s;
        asama_ = Asama::Hazir;
        prompts_.message(u"Güncel programın dosya adı sunucudan alınamadı.\n"_s + neden
                + u"\nLütfen internet bağlantınızı kontrol ederek yeniden deneyiniz."_s,
            Prompts::Icon::Information, Prompts::Buttons::Ok, u"Güncelleme Hatası"_s);
        durumYaz(u"Program dosyasının adı alınamadı"_s);
        dugmeler(true, false, true);
        return;
    }
    const QString ad = bosluklariAt(sunucuMetniCoz(yanit.veri));
    if (!duzDosyaAdi(ad)) {
        // Nothing is fetched or written under a name that is not a plain file name.
        asama_ = Asama::Hazir;
        prompts_.message(u"Sunucunun bildirdiği program dosyası adı geçersiz; güncelleme durduruldu. Lütfen daha "
                         u"sonra yeniden deneyiniz."_s,
            Prompts::Icon::Exclamation, Prompts::Buttons::Ok, u"Güncelleme Hatası"_s);
        durumYaz(kDurduruldu);
        dugmeler(true, false, true);
        return;
    }
    programAdi_ = ad;
    asama_ = Asama::Indiriliyor;
    indir(sunucuYolu() + ad, indirmeDosyasi());
}

void Guncelleyici::baglantiAyarla(const QString& yol)
{
    ctlIFile_->setUrl(yol);
    ctlIFile_->setPort(80);
    ctlIFile_->setConnectType(0);
}

void Guncelleyici::indir(const QString& yol, const QString& dosya)
{
    baglantiAyarla(yol);
    ctlIFile_->setLocalFile(bosluklariAt(dosya));
    ctlIFile_->StartDownload();
}

void Guncelleyici::ctlIFile_DownloadProgress(qint64 lBytesRead)
{
    const qint64 boy = ctlIFile_->FileSize();
    if (boy <= 0)
        return;
    gorunum_.pbarMax = static_cast<int>(boy);
    gorunum_.pbarDeger = static_cast<int>(qBound(qint64(0), lBytesRead, qint64(std::numeric_limits<int>::max())));
    gorunum_.durum = u"Dosya İndiriliyor Lütfen Bekleyiniz"_s;
    gorunum_.pbarMetin = QString::number(lBytesRead * 100 / boy) + u'%';
    emit gorunumDegisti();
}

void Guncelleyici::ctlIFile_DownloadCancelled(qint64)
{
    gorunum_.pbarDeger = 0;
    emit gorunumDegisti();
}

void Guncelleyici::ctlIFile_DownloadError(const QString& sErrorDescription)
{
    asama_ = Asama::Hatali;
    emit gorunumDegisti();
    prompts_.message(
        kIndirmeHatasi + u'\n' + sErrorDescription, Prompts::Icon::Exclamation, Prompts::Buttons::Ok, kUygulamaBasligi);
}

void Guncelleyici::ctlIFile_DownloadComplete()
{
    dosyaKalsin_ = true;
    asama_ = Asama::ImzaOkunuyor;
    metin_->veriAl(sunucuYolu() + imzaDosyasiAdi(programAdi_), kEnBuyukImza,
        [this](const SunucuMetni::Yanit& y) { imzaOkundu(y.basarili, y.durum, y.veri); });
}

void Guncelleyici::imzaOkundu(bool basarili, int durum, const QByteArray& imza)
{
    if (asama_ != Asama::ImzaOkunuyor)
        return;
    if (!basarili) {
        dogrulamaHatasi(durum == 404 ? u"İndirilen dosyanın imzası sunucuda bulunamadı."_s
                                     : u"İndirilen dosyanın imzası alınamadı."_s);
        return;
    }
    QFile dosya(indirmeDosyasi());
    if (!dosya.open(QIODevice::ReadOnly)) {
        dogrulamaHatasi(u"İndirilen dosya okunamadı."_s);
        return;
    }
    // The bytes checked here are the bytes installed: nothing reads the download again.
    const QByteArray program = dosya.readAll();
    const bool okundu = dosya.error() == QFileDevice::NoError;
    dosya.close();
    if (!okundu) {
        dogrulamaHatasi(u"İndirilen dosya okunamadı."_s);
        return;
    }
    switch (ImzaDogrulayici(ayarlar_.imzaAnahtari).dogrula(program, imza)) {
    case ImzaDogrulayici::Sonuc::Gecerli:
        kur(program);
        return;
    case ImzaDogrulayici::Sonuc::Gecersiz:
        dogrulamaHatasi(u"İndirilen dosyanın imzası geçersiz."_s);
        return;
    case ImzaDogrulayici::Sonuc::AnahtarHatali:
        dogrulamaHatasi(u"Güncelleme anahtarı geçersiz; indirilen dosya doğrulanamadı."_s);
        return;
    }
}

void Guncelleyici::dogrulamaHatasi(const QString& neden)
{
    QFile::remove(indirmeDosyasi());
    asama_ = Asama::Hatali;
    emit gorunumDegisti();
    prompts_.message(
        kIndirmeHatasi + u'\n' + neden, Prompts::Icon::Exclamation, Prompts::Buttons::Ok, kUygulamaBasligi);
}

void Guncelleyici::kur(const QByteArray& program)
{
    asama_ = Asama::Kuruluyor;
    dugmeler(false, false, false);

    const QByteArray hedef = QFile::encodeName(programDosyasi());
    unsigned izin = 0755;
    struct stat st { };
    const bool programVar = ::stat(hedef.constData(), &st) == 0;
    const bool programYok = !programVar && errno == ENOENT;
    // No install without a backup: whatever bears the program's name is kept as the previous
    // version first, and when that fails the program stays as it was.
    if (!programYok) {
        if (programVar && S_ISREG(st.st_mode))
            izin = st.st_mode & 07777;
        QString yedekHatasi;
        if (!DosyaDegistirici::kopyala(programDosyasi(), yedekDosyasi(), &yedekHatasi)) {
            QFile::remove(indirmeDosyasi());
            durumYaz(kDurduruldu);
            prompts_.message(u"Programın yedeği (Dorvale_eski) alınamadı; program güncellenmedi. Programın önceki "
                             u"sürümü yeniden başlatılacak.\n"_s
                    + yedekHatasi,
                Prompts::Icon::Exclamation, Prompts::Buttons::Ok, u"Güncelleme Hatası"_s);
            programiCalistir();
            emit bitir(0);
            return;
        }
    }
    QString hata;
    const bool kuruldu = DosyaDegistirici::yaz(programDosyasi(), program, izin, &hata);
    QFile::remove(indirmeDosyasi());

    if (kuruldu) {
        durumYaz(u"Güncelleme başarıyla tamamlandı"_s);
        prompts_.message(u"Güncelleştirme İşlemi Tamamlandı. Programınız Şimdi Yeniden Başlatılacak."_s,
            Prompts::Icon::Information, Prompts::Buttons::Ok, u"Vantoro"_s);
    } else {
        prompts_.message(
            u"Program dosyası güncellenemedi. Programın önceki sürümü yeniden başlatılacak."_s + u'\n' + hata,
            Prompts::Icon::Exclamation, Prompts::Buttons::Ok, u"Güncelleme Hatası"_s);
    }
    programiCalistir();
    emit bitir(0);
}

void Guncelleyici::programiCalistir()
{
    // Once: the installed program after an install, the unchanged one after anything else.
    if (programBaslatildi_)
        return;
    programBaslatildi_ = true;
    shell_.startDetached(programDosyasi(), {});
}

void Guncelleyici::calisanlariDurdur()
{
    ctlIFile_->CancelDownload();
    metin_->iptal();
}

void Guncelleyici::btniptal_Click()
{
    if (!gorunum_.btniptal)
        return;
    calisanlariDurdur();
    prompts_.message(u"Güncelleme iptal edildi"_s, Prompts::Icon::Exclamation, Prompts::Buttons::Ok, u"Vantoro"_s);
    gorunum_.pbarMetin.clear();
    dosyaKalsin_ = false;
    asama_ = Asama::Hazir;
    durumYaz(u"Güncelleme iptal edildi"_s);
    dugmeler(true, false, true);
}

void Guncelleyici::cmdClose_Click()
{
    // Ends at once, without any clean-up; the main program ended to make room for the
    // update, so the school gets its (unchanged) bells back.
    programiCalistir();
    emit bitir(0);
}

void Guncelleyici::Form_QueryUnload()
{
    switch (asama_) {
    case Asama::SurumOkunuyor:
        calisanlariDurdur();
        break;
    case Asama::DosyaAdiOkunuyor:
    case Asama::Indiriliyor:
    case Asama::ImzaOkunuyor:
        // The transfer stops as on a cancel, and its file goes as after one.
        calisanlariDurdur();
        dosyaKalsin_ = false;
        break;
    case Asama::Hazir:
    case Asama::Hatali:
    case Asama::Kuruluyor:
        break;
    }
    asama_ = Asama::Hazir;
    if (!dosyaKalsin_)
        QFile::remove(indirmeDosyasi()); // a failure is ignored
    // The window closes and the updater ends: the program runs again, unchanged.
    programiCalistir();
}

void Guncelleyici::lblActive_Click()
{
    shell_.open(bosluklariAt(ayarlar_.tamKurulumAdresi));
}

} // namespace dorvale
