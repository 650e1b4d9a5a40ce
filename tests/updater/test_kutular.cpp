// The updater's boxes, the main program's own: a key held down when they open (the Return
// that started the update), its repeats, mostly a release and a press of one moment while
// the box runs its own loop, answer nothing and type nothing; a long path fits the screen.
#include "fakeclock.hpp"
#include "fakeshell.hpp"
#include "guncelleyici.hpp"
#include "testortami.hpp"
#include "widgetprompts.hpp"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

void gonder(QWidget* kutu, QEvent::Type tur, int tus, const QString& metin, quint64 zaman)
{
    QWidget* alici = kutu->focusWidget() ? kutu->focusWidget() : kutu;
    QKeyEvent e(tur, tus, Qt::NoModifier, metin, false);
    e.setTimestamp(zaman);
    QApplication::sendEvent(alici, &e);
}

TEST(GuncelleyiciKutulari, AKeyHeldFromBeforeTheBoxAnswersAndTypesNothing)
{
    QWidget pencere;
    pencere.show();
    dorvale::test::FakeClock saat;
    dorvale::WidgetPrompts p(saat, &pencere);
    const struct {
        int tus;
        QString metin;
    } tuslar[]
        = { { Qt::Key_Return, u"\r"_s }, { Qt::Key_Space, u" "_s }, { Qt::Key_Y, u"y"_s }, { Qt::Key_F, u"f"_s } };
    quint64 zaman = 200000;
    for (const auto& t : tuslar) {
        for (const bool girdi : { false, true }) {
            zaman += 1000;
            gonder(&pencere, QEvent::KeyPress, t.tus, t.metin, zaman); // pressed before the box
            bool acik = false;
            QString yazi;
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
                acik = kutu->isVisible();
                if (auto* l = kutu->findChild<QLineEdit*>())
                    yazi = l->text();
                if (auto* k = qobject_cast<QMessageBox*>(kutu)) {
                    for (QAbstractButton* b : k->buttons())
                        if (k->buttonRole(b) == QMessageBox::NoRole)
                            b->click();
                } else if (auto* d = qobject_cast<QInputDialog*>(kutu))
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

// The download error box with a path far longer than the screen is wide (the component
// names the file it could not write): the box fits the screen, with its button on it; the
// path's start and end stay in the box and the whole text in its details.
TEST(GuncelleyiciKutulari, ALongPathFitsTheScreen)
{
    dorvale::test::TestOrtami ortam;
    dorvale::test::FakeClock saat;
    dorvale::test::FakeShell shell;
    QWidget pencere;
    pencere.resize(400, 300);
    pencere.show();
    dorvale::WidgetPrompts p(saat, &pencere);
    dorvale::Guncelleyici g(p, shell, {}, ortam.programKlasoru());
    const QString yol = u"/okul/"_s + QString(3000, u'a') + u"/dorvale_down"_s;
    const QRect ekran = QGuiApplication::primaryScreen()->availableGeometry();
    QSize boyut;
    QRect dugme;
    QString metin, ayrinti;
    QTimer::singleShot(50, [&] {
        auto* kutu = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(kutu, nullptr);
        boyut = kutu->frameGeometry().size();
        metin = kutu->text();
        ayrinti = kutu->detailedText();
        for (QAbstractButton* b : kutu->buttons())
            if (b->text() == u"Tamam"_s) {
                dugme = QRect(b->mapTo(kutu, QPoint(0, 0)), b->size());
                b->click();
            }
    });
    g.ctlIFile_DownloadError(u"Dosya yazılamadı: "_s + yol);
    EXPECT_LE(boyut.width(), ekran.width());
    EXPECT_LE(boyut.height(), ekran.height());
    ASSERT_FALSE(dugme.isEmpty());
    EXPECT_LE(dugme.right(), boyut.width());
    EXPECT_LE(dugme.bottom(), boyut.height());
    EXPECT_TRUE(metin.contains(u"/okul/aaa"_s)) << metin.toStdString();
    EXPECT_TRUE(metin.contains(u"/dorvale_down"_s)) << metin.toStdString();
    EXPECT_TRUE(ayrinti.contains(yol));
}

} // namespace
