#pragma once

#include "guncelleyiciayarlari.hpp"
#include "sunucumetni.hpp"

#include <QObject>
#include <QString>

namespace dorvale {

class InternetFile;
class Prompts;
class Shell;

// The update procedure of the updater window: fetch the server's texts, download the
// program file the server names into `dorvale_down`, verify its signature, keep the
// running program as `Dorvale_eski`, put the new one in place as `Dorvale`, start it and
// end. Every step is asynchronous; the window shows `gorunum()` and calls the handlers.
class Guncelleyici : public QObject {
    Q_OBJECT
public:
    enum class Asama {
        Hazir, // Ready
        SurumOkunuyor, // fetching the version text
        DosyaAdiOkunuyor, // Busy: fetching the program file's name
        Indiriliyor, // Busy: the transfer runs
        ImzaOkunuyor, // Busy: fetching and checking the signature
        Hatali, // Failed: a download error or a failed verification
        Kuruluyor, // Installing
    };

    // What the window shows.
    struct Gorunum {
        QString durum; // first panel of the status bar
        int pbarMax = 100;
        int pbarDeger = 0;
        QString pbarMetin;
        bool basla = true;
        bool btniptal = false;
        bool cmdClose = true;
    };

    Guncelleyici(Prompts& prompts, Shell& shell, GuncelleyiciAyarlari ayarlar, QString programKlasoru,
        QObject* parent = nullptr);
    ~Guncelleyici() override;

    // Handlers of the window.
    void Form_Load();
    void basla_Click();
    void btniptal_Click();
    void cmdClose_Click();
    // Closing by the close box; the window closes in any case.
    void Form_QueryUnload();
    void lblActive_Click();

    // Handlers of the download component.
    void ctlIFile_DownloadProgress(qint64 lBytesRead);
    void ctlIFile_DownloadCancelled(qint64 lPosition);
    void ctlIFile_DownloadError(const QString& sErrorDescription);
    void ctlIFile_DownloadComplete();

    // Starts `Dorvale` from the program folder without arguments, once; a failure is
    // ignored. The updater calls it on every way it ends, installed or not.
    void programiCalistir();
    bool programBaslatildi() const { return programBaslatildi_; }

    const Gorunum& gorunum() const { return gorunum_; }
    Asama asama() const { return asama_; }
    bool dosyaKalsin() const { return dosyaKalsin_; }
    InternetFile& ctlIFile() { return *ctlIFile_; }
    const GuncelleyiciAyarlari& ayarlar() const { return ayarlar_; }

    // Fetches and the transfer give up after this long without data.
    void setZamanAsimi(int ms);

    // Files of the program folder.
    QString programDosyasi() const;
    QString yedekDosyasi() const;
    QString indirmeDosyasi() const;

    // The signature file of a program file lies beside it: its name + ".sig".
    static QString imzaDosyasiAdi(const QString& programDosyasiAdi);

signals:
    void gorunumDegisti();
    // The updater ends with this exit code.
    void bitir(int kod);

private:
    void durumYaz(const QString& metin);
    void dugmeler(bool basla, bool iptal, bool kapat);
    void surumOkundu(const QString& metin);
    void dosyaAdiOkundu(const SunucuMetni::Yanit& yanit);
    void indir(const QString& yol, const QString& dosya);
    void baglantiAyarla(const QString& yol);
    void imzaOkundu(bool basarili, int durum, const QByteArray& imza);
    void dogrulamaHatasi(const QString& neden);
    void kur(const QByteArray& program);
    void onbellektekiProgramiSil();
    void baglantiYok();
    void calisanlariDurdur();
    QString sunucuYolu() const;

    Prompts& prompts_;
    Shell& shell_;
    GuncelleyiciAyarlari ayarlar_;
    QString klasor_;
    SunucuMetni* metin_;
    InternetFile* ctlIFile_;
    Gorunum gorunum_;
    Asama asama_ = Asama::Hazir;
    bool dosyaKalsin_ = true;
    QString programAdi_;
    bool programBaslatildi_ = false;
};

} // namespace dorvale
