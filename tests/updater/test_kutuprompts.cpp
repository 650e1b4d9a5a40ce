// The updater's boxes and a key held down when they open (the Return that started the
// update): its repeats, mostly a release and a press of one moment while the box runs its
// own loop, answer nothing and type nothing.
#include "kutuprompts.hpp"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Sends one key event at once to the widget that has the focus, or to the box if none has. The
// event is not marked as a repeat, so only its timestamp and order can tell it from a fresh key
// press.
void gonder(QWidget* kutu, QEvent::Type tur, int tus, const QString& metin, quint64 zaman)
{
    QWidget* alici = kutu->focusWidget() ? kutu->focusWidget() : kutu;
    QKeyEvent e(tur, tus, Qt::NoModifier, metin, false);
    e.setTimestamp(zaman);
    QApplication::sendEvent(alici, &e);
}

TEST(KutuPrompts, AKeyHeldFromBeforeTheBoxAnswersAndTypesNothing)
{
    QWidget pencere;
    pencere.show();
    dorvale::KutuPrompts p(&pencere);
    const struct {
        int tus;
        QString metin;
    } tuslar[]
        = { { Qt::Key_Return, u"\r"_s }, { Qt::Key_Space, u" "_s }, { Qt::Key_Y, u"y"_s }, { Qt::Key_F, u"f"_s } };
    // The time only moves forward: a round takes 6 * 40 + 20 = 260, and 1000 more pass before the
    // next press.
    quint64 zaman = 200000;
    for (const auto& t : tuslar) {
        for (const bool girdi : { false, true }) {
            zaman += 1000;
            gonder(&pencere, QEvent::KeyPress, t.tus, t.metin, zaman); // pressed before the box
            bool acik = false;
            QString yazi;
            // input() and message() return only when their box closes. The timer is therefore set
            // beforehand and fires inside the box's own loop.
            QTimer::singleShot(0, [&] {
                QWidget* kutu = QApplication::activeModalWidget();
                ASSERT_NE(kutu, nullptr);
                for (int i = 0; i < 6; ++i) {
                    zaman += 40;
                    gonder(kutu, QEvent::KeyRelease, t.tus, t.metin, zaman);
                    gonder(kutu, QEvent::KeyPress, t.tus, t.metin, zaman);
                }
                zaman += 20;
                gonder(kutu, QEvent::KeyRelease, t.tus, t.metin, zaman);
                // Read before the box is closed below. The result alone proves little, since the
                // click on No gives the same answer as a key that chose No; a box still open shows
                // that no key answered it.
                acik = kutu->isVisible();
                if (auto* l = kutu->findChild<QLineEdit*>())
                    yazi = l->text();
                if (auto* k = qobject_cast<QMessageBox*>(kutu))
                    k->button(QMessageBox::No)->click();
                else if (auto* d = qobject_cast<QInputDialog*>(kutu))
                    d->reject();
            });
            if (girdi) {
                EXPECT_EQ(p.input(u"Ad:"_s, u"Tivrel"_s, u"ilk"_s), std::nullopt) << t.tus;
                EXPECT_EQ(yazi, u"ilk"_s) << t.tus;
            } else {
                EXPECT_EQ(p.message(u"Güncellensin mi?"_s, dorvale::Prompts::Icon::Question,
                              dorvale::Prompts::Buttons::YesNo, u"Vantoro"_s),
                    dorvale::Prompts::No)
                    << t.tus;
            }
            EXPECT_TRUE(acik) << t.tus << " " << girdi;
        }
    }
}

} // namespace
