#pragma once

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
