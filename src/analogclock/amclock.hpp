#pragma once

#include "olerengi.hpp"
#include "saatgeometrisi.hpp"

#include <QPixmap>
#include <QWidget>

namespace dorvale {

// The owner-drawn analog clock. It shows the time its host pushes as `ClockTime` text
// ("HH:mm:ss"); it has no timer of its own. The face (background, rings of dots, labels)
// is drawn into a picture only on a resize or a set that changes it; a time update
// restores that picture and draws the hands and the time text over it.
//
// Colours are 0x00BBGGRR values or system colours with the top bit set (see olerengi.hpp).
// The control keeps itself square: its width follows its height.
class AMClock : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(bool ShowTime READ ShowTime WRITE setShowTime)
    Q_PROPERTY(QString ClockTime READ ClockTime WRITE setClockTime)
    Q_PROPERTY(bool SecondHand READ SecondHand WRITE setSecondHand)
    Q_PROPERTY(qint32 ViewClock READ ViewClock WRITE setViewClock)
    Q_PROPERTY(qint32 ViewHand READ ViewHand WRITE setViewHand)
    Q_PROPERTY(bool MinuteLabels READ MinuteLabels WRITE setMinuteLabels)
    Q_PROPERTY(quint32 ClockBkgColor READ ClockBkgColor WRITE setClockBkgColor)
    Q_PROPERTY(quint32 ColorHourLables READ ColorHourLables WRITE setColorHourLables)
    Q_PROPERTY(bool HourLabels READ HourLabels WRITE setHourLabels)
    Q_PROPERTY(quint32 ColorMinuteLables READ ColorMinuteLables WRITE setColorMinuteLables)
    Q_PROPERTY(quint32 ColorMinutePoints READ ColorMinutePoints WRITE setColorMinutePoints)
    Q_PROPERTY(quint32 ColorHourPoints READ ColorHourPoints WRITE setColorHourPoints)
    Q_PROPERTY(quint32 ColorSecondHand READ ColorSecondHand WRITE setColorSecondHand)

public:
    // A new clock is disabled, as every clock of the program is placed.
    explicit AMClock(QWidget* parent = nullptr);

    bool ShowTime() const { return showTime_; }
    void setShowTime(bool v);
    // The 8-character field; every drawing of the hands rewrites it as "HH:mm:ss".
    QString ClockTime() const { return clockTime_; }
    // Keeps the first 8 characters (blank-filled), reads the fields by position, raises
    // `change` and draws the hands. Any text is accepted.
    void setClockTime(const QString& v);
    bool SecondHand() const { return secondHand_; }
    void setSecondHand(bool v);
    // 1 draws white copies of dots and labels shifted by one pixel (a raised look).
    qint32 ViewClock() const { return viewClock_; }
    void setViewClock(qint32 v);
    // 0 lines, 1 kites, 2 three-tone kites; any other value draws no hour or minute hand.
    qint32 ViewHand() const { return viewHand_; }
    void setViewHand(qint32 v);
    bool MinuteLabels() const { return minuteLabels_; }
    void setMinuteLabels(bool v);
    // The next three take effect at the next drawing of the face.
    quint32 ClockBkgColor() const { return clockBkgColor_; }
    void setClockBkgColor(quint32 v);
    quint32 ColorHourLables() const { return colorHourLables_; }
    void setColorHourLables(quint32 v);
    bool HourLabels() const { return hourLabels_; }
    void setHourLabels(bool v);
    quint32 ColorMinuteLables() const { return colorMinuteLables_; }
    void setColorMinuteLables(quint32 v);
    quint32 ColorMinutePoints() const { return colorMinutePoints_; }
    void setColorMinutePoints(quint32 v);
    quint32 ColorHourPoints() const { return colorHourPoints_; }
    void setColorHourPoints(quint32 v);
    quint32 ColorSecondHand() const { return colorSecondHand_; }
    void setColorSecondHand(quint32 v);

    // The time as read and the hand lengths of the current face, as fractions of R.
    const saatgeometrisi::SaatDegeri& zaman() const { return zaman_; }
    double saatOrani() const { return saatOrani_; }
    double dakikaOrani() const { return dakikaOrani_; }
    double R() const { return R_; }

    QSize sizeHint() const override { return { 153, 153 }; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return w; }

signals:
    // Raised for every key pressed on the enabled control; key as Qt::Key, Shift as the
    // mask 1 Shift, 2 Ctrl, 4 Alt. A handler may change both.
    void KeyDown(int& KeyCode, int& Shift);
    // Raised for every mouse press on the enabled control, before it reacts to it; Button
    // 1 left, 2 right, 4 middle. A handler may change the values the control then uses.
    void MouseDown(int& Button, int& Shift, float& X, float& Y);
    // After every reading of `ClockTime` and every setting of the time by mouse.
    void change();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void DrawFace();
    void DrawHands();
    void ParseTime();
    void SetTimeFromPoint(QPointF nokta);
    void DrawPoints(QPainter& p, int genislik, quint32 renk, int adim, double r, QPointF kayma) const;
    void DrawMinuteLabels(QPainter& p, quint32 renk, double r, QPointF kayma) const;
    void DrawHourLabels(QPainter& p, quint32 renk, double r, QPointF kayma) const;
    void DrawPolygonHand(QPainter& p, quint32 renk, double L, double W, double a, QPointF kayma);
    void DrawSecondHand(QPainter& p) const;
    void etiketYaz(QPainter& p, const QString& metin, QPointF nokta) const;
    QColor renk(quint32 deger) const { return oleRengi(deger, palette()); }

    bool showTime_ = true;
    QString clockTime_ = QStringLiteral("00:00:00");
    bool secondHand_ = true;
    qint32 viewClock_ = 0;
    qint32 viewHand_ = 0;
    bool minuteLabels_ = false;
    quint32 clockBkgColor_ = kDugmeYuzu;
    quint32 colorHourLables_ = 0xFFFFFF;
    bool hourLabels_ = false;
    quint32 colorMinuteLables_ = 0xFFFFFF;
    quint32 colorMinutePoints_ = 0;
    quint32 colorHourPoints_ = 0xFFFFFF;
    quint32 colorSecondHand_ = 0;

    saatgeometrisi::SaatDegeri zaman_;
    saatgeometrisi::FareDurumu fare_;
    double R_ = 0;
    double saatOrani_ = 0.7;
    double dakikaOrani_ = 0.9;
    QPixmap yuz_;
    // The fill colour that the round hub of style 0 takes: the colour of the last kite
    // drawn, black before any.
    quint32 dolguRengi_ = 0;
};

} // namespace dorvale
