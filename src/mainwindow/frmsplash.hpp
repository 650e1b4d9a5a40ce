#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace dorvale {

// The splash window that stands while the main window loads, with a small block that
// runs along a track.
class FrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit FrmSplash(QWidget* parent = nullptr);

    // Moves the block one step (every 100 ms).
    void Timer1_Timer();
    // The block's left edge in twips of the design (6110 .. 9800).
    int barSol() const { return barSol_; }
    QTimer* timer1() const { return timer1_; }
    // "Program başlatılıyor. Lütfen Bekleyiniz": where it stands and its font, sized so that
    // the whole text ends before the progress track.
    static QString yazi();
    QRect yaziAlani() const;
    const QFont& yaziYazitipi() const { return yaziFont_; }
    QRect izAlani() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void barYerlestir();

    QWidget* bar_;
    QTimer* timer1_;
    int adim_ = 0;
    int barSol_ = 0;
    QFont yaziFont_;
};

} // namespace dorvale
