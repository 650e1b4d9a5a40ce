#pragma once

#include "okumasaatleri.hpp"

#include <QDialog>

class QAction;
class QListWidget;
class QLineEdit;
class QToolBar;

namespace dorvale {

struct Baglam;
class Clock;
class Prompts;

// The reading-hour editor "Okuma Saati Ayarla": the entries of OkumaSaatleri in a list
// with a tick each, a time picker and weekday list to add or replace entries, and the save
// into the bell rows. A save sets Baglam::yenilenecek; the opener decides about today's
// bell list. Shown modally; each showing starts from the database.
class FrmOkuma : public QDialog {
    Q_OBJECT
public:
    FrmOkuma(Baglam& baglam, Prompts& prompts, const Clock& saat, QWidget* parent = nullptr);
    ~FrmOkuma() override;

    // False when the stored reading hours could not be read (a message was shown and the
    // save is off, so an empty list never replaces the stored hours).
    bool yuklendi() const { return yuklendi_; }

    // listLoad: the entries from the database into the list.
    bool listLoad();
    // "Ekle [F5]" (false) and "Değiştir [F7]" (true).
    void secilenGunlereEkle(bool degistir);
    // "Çıkar [F6]".
    void listedenCikar();
    // "Listeyi Temizle[F12]": asks first.
    void temizle();
    // "Ayarları Kaydet[F2]": true when the rows were written.
    bool kaydet();
    // The toolbars by button key: "ekle", "cikar", "degis", "temizle"; "kaydet", "kapat".
    void barIslem_ButtonClick(const QString& key);
    void toolAyarKaydet_ButtonClick(const QString& key);

    const OkumaSaatleri& girisler() const { return liste_; }

    QLineEdit* txtTime = nullptr;
    QListWidget* lstSaat = nullptr; // the hour list under the picker
    QListWidget* lstGunler = nullptr; // seven weekdays and "Tümünü Seç"
    QListWidget* lstZaman = nullptr; // the entries
    QToolBar* barIslem = nullptr;
    QToolBar* toolAyarKaydet = nullptr;
    QAction* dugme(const QString& anahtar) const;

private:
    void arayuzKur();
    void listeyiGoster();
    void gunIsaretlendi(int oge);
    void odakDegisti(QWidget* yeni);
    std::array<bool, 7> isaretliGunler() const;

    Baglam& b_;
    Prompts& prompts_;
    OkumaSaatleri liste_;
    bool yuklendi_ = false;
    bool gosteriliyor_ = false; // the entry list is being refilled from code
    bool gunlerIsleniyor_ = false;
};

} // namespace dorvale
