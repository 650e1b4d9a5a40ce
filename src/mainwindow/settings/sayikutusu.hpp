#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace dorvale {

// A number box with its up-down buttons: each click steps the number the text begins
// with by 1 within the range and writes it into the box as text (so the box's change
// handler runs as for typing). Typing or pasting a number above the range is refused, so
// the box holds only what its value can keep; the box is wide enough for every number of
// the range.
class SayiKutusu : public QWidget {
    Q_OBJECT
public:
    SayiKutusu(int enAz, int enCok, int azamiUzunluk, QWidget* parent = nullptr);

    QLineEdit* kutu() const { return kutu_; }
    int enAz() const { return enAz_; }
    int enCok() const { return enCok_; }
    void adimla(int adim);

private:
    QLineEdit* kutu_;
    QToolButton* yukari_;
    QToolButton* asagi_;
    int enAz_;
    int enCok_;
};

} // namespace dorvale
