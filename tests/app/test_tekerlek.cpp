// The mouse wheel over the pages of the whole program: a control the user has not given the
// focus never takes it, the page scrolls instead, and what the settings save stores is what
// the user set.
#include "ayarsayfasi.hpp"
#include "database.hpp"
#include "uygulamatesti.hpp"
#include "vttesti.hpp"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

// A few notches of the wheel over the middle of `w`, each as the window system gives it.
void tekerlek(QWidget* w, int centik)
{
    const QPointF orta = QRectF(w->rect()).center();
    for (int i = 0; i < qAbs(centik); ++i) {
        QWheelEvent e(orta, w->mapToGlobal(orta), QPoint(), QPoint(0, centik < 0 ? -120 : 120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &e);
    }
}

// What a control shows: a slider's value, a box's text, a list's choice.
QString deger(QWidget* w)
{
    if (auto* s = qobject_cast<QAbstractSlider*>(w))
        return QString::number(s->value());
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
        return s->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return QString::number(c->currentIndex());
    return {};
}

class TekerlekTest : public test::UygulamaTesti {
protected:
    void SetUp() override
    {
        test::UygulamaTesti::SetUp();
        uyg->pencere().resize(900, 420); // a small screen: the pages scroll
        uyg->pencere().show();
        QCoreApplication::processEvents();
    }

    int zilSes() const
    {
        Recordset r;
        adoBagla(r, u"select zilSes from ayarlar"_s);
        return r.field(0, 0).toInt();
    }
};

TEST_F(TekerlekTest, TheBellLevelKeepsItsValueWhileTheSettingsPageScrolls)
{
    auto* slider = uyg->ayarSayfasi()->findChild<QSlider*>(u"Slider1"_s);
    ASSERT_NE(slider, nullptr);
    auto* alan = qobject_cast<QScrollArea*>(slider->parentWidget());
    for (QWidget* p = slider->parentWidget(); p && !alan; p = p->parentWidget())
        alan = qobject_cast<QScrollArea*>(p);
    ASSERT_NE(alan, nullptr);
    uyg->pencere().tabMenu()->setCurrentIndex(0);
    QCoreApplication::processEvents();
    ASSERT_GT(alan->verticalScrollBar()->maximum(), 0) << "the page must scroll for this test";
    alan->verticalScrollBar()->setValue(0);
    const int seviye = slider->value();

    // The wheel reaches the level's slider while the page scrolls under the pointer.
    tekerlek(slider, -27);
    EXPECT_EQ(slider->value(), seviye);
    EXPECT_GT(alan->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(slider->hasFocus());

    // F2 stores what the user set.
    uyg->pencere().Form_KeyDown(Qt::Key_F2, {});
    EXPECT_EQ(zilSes(), seviye);

    // Given the focus, the slider takes the wheel.
    slider->setFocus();
    tekerlek(slider, 3);
    EXPECT_NE(slider->value(), seviye);
    uyg->pencere().Form_KeyDown(Qt::Key_F2, {});
    EXPECT_EQ(zilSes(), slider->value());
}

// Every slider, spin box and combo box of every page: unfocused, the wheel leaves it as it
// was; it never gives it the focus.
TEST_F(TekerlekTest, NoControlOfAnyPageTakesTheWheelUnasked)
{
    QTabWidget* sekmeler = uyg->pencere().tabMenu();
    int denenen = 0;
    for (int t = 0; t < sekmeler->count(); ++t) {
        sekmeler->setCurrentIndex(t);
        QCoreApplication::processEvents();
        QList<QWidget*> denetimler;
        for (QWidget* w : sekmeler->widget(t)->findChildren<QWidget*>()) {
            const bool ayar = (qobject_cast<QAbstractSlider*>(w) && !qobject_cast<QScrollBar*>(w))
                || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w);
            if (ayar && w->isEnabled())
                denetimler << w;
        }
        for (QWidget* w : denetimler) {
            SCOPED_TRACE((sekmeler->tabText(t) + u" "_s + w->objectName() + u" "_s
                + QString::fromLatin1(w->metaObject()->className()))
                             .toStdString());
            sekmeler->setFocus();
            const QString once = deger(w);
            tekerlek(w, -2);
            tekerlek(w, 1);
            EXPECT_EQ(deger(w), once);
            EXPECT_FALSE(w->hasFocus());
            EXPECT_NE(w->focusPolicy() & Qt::WheelFocus, Qt::WheelFocus);
            ++denenen;
        }
    }
    EXPECT_GT(denenen, 0);
}

} // namespace
