#pragma once

#include <QDateTime>
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace dorvale {

class Clock;

// The program's own message box: an icon, a text, up to four buttons chosen by a bit mask
// (8 "&Evet", 4 "&Hayır", 2 "&Tamam", 1 "İ&ptal"), letter keys for the buttons (a plain
// letter pressed while the box stands, answering when let go: never with Ctrl or Alt, never
// a key held from before the box opened nor its repeats, however they arrive, so the key
// that opened a box never answers it) and a
// countdown line; it closes itself `sure` seconds (15) after it was prepared and then
// answers 0. Closed any other way (its window's close button, Alt+F4, by the program) it
// answers Prompts::OwnClosed, which no caller takes for consent. Prepare with Msgvantoro,
// show modally, read donenMsg; or goster, which does all three.
class FrmMsg : public QDialog {
    Q_OBJECT
public:
    explicit FrmMsg(const Clock& saat, QWidget* parent = nullptr);

    // Prepares the box (icon code "hata", "ex", "soru" or "info"; an empty title keeps
    // "Vantoro Dorvale"); starts the countdown when the box is not open yet. The answer
    // starts as Prompts::OwnClosed until a button or the self-close gives one.
    void Msgvantoro(const QString& msj, const QString& icon, const QString& baslik, int buton);
    // Prepares, shows modally and returns the answer of this question. While another
    // question stands open in the box, this one waits until it has been answered; when the
    // program closes the box (a bell rings) or ends meanwhile, the waiting question is not
    // asked and answers Prompts::OwnClosed.
    int goster(const QString& msj, const QString& icon, const QString& baslik, int buton);

    void butonAyarla(int buton);
    // The digits of `onluk` in base 2, at least `bitSayisi` of them (grown by 8 until the
    // number fits); 12 with 4 gives "1100".
    static QString ikiliYap(int onluk, int& bitSayisi);

    // Countdown step, every second while the box is open.
    void Timer1_Timer();
    // Closes an open box from another part of the program (answer Prompts::OwnClosed);
    // questions waiting for the box are not asked.
    void kapat();

    int donenMsg = 0;
    int sure = 0;
    bool msgfrmOpen = false;

    QPushButton* btnYes() const { return btnYes_; }
    QPushButton* btnHayir() const { return btnHayir_; }
    QPushButton* btnTamam() const { return btnTamam_; }
    QPushButton* btnCancel() const { return btnCancel_; }
    QLabel* lblMsg() const { return lblMsg_; }
    QLabel* lblSure() const { return lblSure_; }
    // The image shown for the current icon code ("" when none).
    QString gorunenSimge() const;
    QTimer* timer1() const { return timer1_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    void reject() override;

private:
    void Form_Load();
    void tikla(int bit);
    void tasarimaDon();

    const Clock& saat_;
    QDateTime acilisZamani_;
    QLabel* imgQuestion_;
    QLabel* imgEx_;
    QLabel* imgError_;
    QLabel* imgInfo_;
    QLabel* lblMsg_;
    QLabel* lblSure_;
    QPushButton* btnYes_;
    QPushButton* btnHayir_;
    QPushButton* btnTamam_;
    QPushButton* btnCancel_;
    QTimer* timer1_;
    QPushButton* harfDugmesi(int tus) const;
    // The letter pressed while the box stands, answering when it is let go (0: none).
    int basilan_ = 0;
    // Grows each time the program closes the box: questions waiting for it give up.
    quint64 kapatmaNo_ = 0;
};

} // namespace dorvale
