#pragma once

#include <QWidget>
#include <array>

class QAction;
class QBoxLayout;
class QScrollArea;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolBar;
class QToolButton;

namespace dorvale {

class MuzikCalar;

// The music page "Zil Listeleri [F9]": the playlists with their toolbar, the play queue
// with its buttons and pop-up menu, the player's toolbar and volume frame, the player
// options and the add-a-file box. It shows MuzikCalar's state and passes every user action
// to its handlers; it holds no state of its own.
class MuzikSayfasi : public QWidget {
    Q_OBJECT
public:
    explicit MuzikSayfasi(MuzikCalar& calar, QWidget* parent = nullptr);
    ~MuzikSayfasi() override;

    // Controls by their names, for the main window's keys and for tests.
    QListWidget* lstPlay() const { return lstPlay_; }
    QListWidget* lstSimdi() const { return lstSimdi_; }
    QAction* barPlayTusu(const QString& key) const;
    QAction* tbarZilLstTusu(const QString& key) const;
    QSlider* sesBar() const { return sesBar_; }
    QGroupBox* sesAyar() const { return sesAyar_; }
    QMenu* menuList() const { return menuList_; }

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override;
    void showEvent(QShowEvent* olay) override;
    void resizeEvent(QResizeEvent* olay) override;

private:
    void arayuzKur();
    void kuyruguYenile();
    void listeleriYenile();
    void yenile();
    void sutunlariDuzenle();

    MuzikCalar& calar_;
    bool yenileniyor_ = false;

    // The page's two columns and the scroll area the main window shows it in.
    QBoxLayout* ana_ = nullptr;
    QWidget* sol_ = nullptr;
    QWidget* sag_ = nullptr;
    QScrollArea* alan_ = nullptr;

    QListWidget* lstPlay_ = nullptr;
    QLabel* lblAktif_ = nullptr;
    QToolBar* tbarZilLst_ = nullptr;

    QGroupBox* frameYurutme_ = nullptr;
    QListWidget* lstSimdi_ = nullptr;
    QPushButton* cmdDegis_ = nullptr;
    QPushButton* cmdDelete_ = nullptr;
    QPushButton* cmdClear_ = nullptr;
    std::array<QPushButton*, 2> cmdSave_ {};
    QToolBar* barPlay_ = nullptr;
    QToolButton* sesAcilir_ = nullptr;
    QGroupBox* sesAyar_ = nullptr;
    QSlider* sesBar_ = nullptr;
    QCheckBox* chksessiz_ = nullptr;

    QCheckBox* chkKarisik_ = nullptr;
    QCheckBox* chkSarki_ = nullptr;
    QCheckBox* chkYinele_ = nullptr;
    std::array<QRadioButton*, 2> optHata_ {};

    QLineEdit* lblPath_ = nullptr;
    QLineEdit* txtAciklama_ = nullptr;
    QPushButton* cmdGozat_ = nullptr;
    QPushButton* btnCokluSecim_ = nullptr;
    QPushButton* btnEkle_ = nullptr;
    std::array<QPushButton*, 2> cmdCal_ {};
    QCheckBox* chkOtoEkle_ = nullptr;

    QMenu* menuList_ = nullptr;
};

} // namespace dorvale
