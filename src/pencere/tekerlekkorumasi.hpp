#pragma once

#include <QObject>

namespace dorvale {

// The mouse wheel never changes a setting unasked: a slider, spin box (time and number
// boxes too) or combo box takes the wheel only while it has the keyboard focus. Otherwise
// the wheel goes to the scrolled page around it, as if the control were not there, and the
// wheel never gives such a control the focus. One object for the whole program: it watches
// every widget of the application, so every page and every control made later is covered.
class TekerlekKorumasi : public QObject {
public:
    explicit TekerlekKorumasi(QObject* parent = nullptr);
    ~TekerlekKorumasi() override;

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override;
};

} // namespace dorvale
