#pragma once

#include "kayit.hpp"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace dorvale {

struct Baglam;
class GuncellemeKontrolu;
class Prompts;
class Shell;

// The about box: the program's picture, the running version, a link to the maker's web
// site, the release notes and the manual update check "Şimdi Güncelle".
class Hakkinda : public QDialog {
    Q_OBJECT
public:
    Hakkinda(const Baglam& baglam, Prompts& prompts, Shell& shell, std::function<void()> cikis,
        QWidget* parent = nullptr, int zamanAsimiMs = 60000);
    ~Hakkinda() override;

    void Label2_Click();
    void btnNews_Click();
    void btnUpdate_Click();
    // The two buttons that the box's design keeps hidden ("Önceki Sürüme Geri Dön" and
    // "Sistem Bilgisi..."): no code shows them.
    void cmdGeri_Click();
    void Command2_Click();
    // Starts the system information program that the registry names, or says that it cannot.
    void StartSysInfo();
    // Reads the text value `SubKeyRef` of the key `KeyName` under `KeyRoot` into `KeyVal`;
    // false (and `KeyVal` empty) when there is no such value.
    static bool GetKeyValue(RegKok KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal);

    QString surumYazisi() const;
    QString baglantiYazisi() const;
    GuncellemeKontrolu& kontrol() { return *kontrol_; }
    QPushButton* btnUpdate() const { return btnUpdate_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const Baglam& baglam_;
    Prompts& prompts_;
    Shell& shell_;
    GuncellemeKontrolu* kontrol_;
    QLabel* lblversion_;
    QLabel* label2_;
    QPushButton* btnUpdate_;
};

} // namespace dorvale
