// Times typed into the program's time boxes on the real program, through the X server's own
// keyboard and mouse, and what the data file then holds. Every box a school types into (the
// timetable's start boxes and its cell editor, the exam and anthem boxes, the reading-hour
// editor, the break-length editor, the set-up wizard) is reached as a person reaches it: a
// click at one place or another of an empty or a full box, Ctrl+A, Return, Tab or an arrow
// from the previous cell, a paste. One program start serves the whole table; the steps run
// one after the other on a timer, in whatever event loop stands (a dialog's own included).
#include "cizelge.hpp"
#include "cizelgesayfasi.hpp"
#include "frmilk.hpp"
#include "frmokuma.hpp"
#include "frmzil.hpp"
#include "kayit.hpp"
#include "programfolder.hpp"
#include "uygulamatesti.hpp"
#include "vttesti.hpp"
#include "xklavye.hpp"
#include "xprogram.hpp"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace dorvale::test {
extern bool xVar;
}

namespace {

using dorvale::test::XKlavye;

constexpr int kSon = -1; // a click right of the box's text

// Steps run one after the other by a timer, in whatever event loop stands; a step returns
// false while it waits for something.
class Senaryo {
public:
    void ekle(std::function<bool()> adim) { adimlar_ << std::move(adim); }
    // Nothing when every step ran; else the number of the step that still waits.
    std::optional<qsizetype> calistir(int sinirMs)
    {
        QTimer t;
        qsizetype i = 0;
        bool mesgul = false;
        QObject::connect(&t, &QTimer::timeout, [&] {
            if (mesgul)
                return;
            mesgul = true;
            while (i < adimlar_.size() && adimlar_[i]())
                ++i;
            mesgul = false;
        });
        t.start(5);
        const bool bitti = QTest::qWaitFor([&] { return i >= adimlar_.size(); }, sinirMs);
        t.stop();
        adimlar_.clear();
        return bitti ? std::nullopt : std::optional(i);
    }

private:
    QList<std::function<bool()>> adimlar_;
};

class SaatKutulari : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!dorvale::test::xVar)
            GTEST_SKIP() << "Xvfb could not start";
        // Taps only: no key is held long enough to repeat.
        ASSERT_TRUE(XKlavye::ac(600, 50));
        g = std::make_unique<dorvale::test::GercekKutuluProgram>();
        // A box nobody expected is noted and closed (the steps wait for the ones they open).
        g->bekci.setInterval(60000);
        ASSERT_TRUE(dorvale::test::xProgramiAc(*g, yonetici, { 1280, 1024 })); // the X server's screen
        QObject::connect(&yonetici, &QTimer::timeout, [this] {
            auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!m || gorulen.contains(m))
                return;
            gorulen[m] = m->text();
            // A save of a day whose last lessons pass midnight says so: taken note of.
            if (m->text().startsWith(u"Gece yarısını geçen dersler"_s))
                QTimer::singleShot(0, m, [m] { m->accept(); });
        });
        isaretSayaci.isaret = &isaret;
        isaretSayaci.kod = static_cast<xcb_keycode_t>(XKlavye::kod("Shift_R"));
        qApp->installNativeEventFilter(&isaretSayaci);

        // The data file as another reader sees it.
        auto vt = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"disaridan"_s);
        vt.setDatabaseName(dorvale::programKlasoru() + u"/data/zil.db"_s);
        vt.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        ASSERT_TRUE(vt.open());
    }
    void TearDown() override
    {
        qApp->removeNativeEventFilter(&isaretSayaci);
        QSqlDatabase::removeDatabase(u"disaridan"_s);
        yonetici.stop();
        g.reset();
        XKlavye::kapat();
    }

    // The release of a marker key as the X server sent it (also when a window that opened
    // meanwhile blocks the one it went to): everything sent before it has been handled.
    struct IsaretSayaci : QAbstractNativeEventFilter {
        int* isaret = nullptr;
        xcb_keycode_t kod = 0;
        bool nativeEventFilter(const QByteArray& tur, void* ileti, qintptr*) override
        {
            if (tur == "xcb_generic_event_t") {
                const auto* e = static_cast<const xcb_generic_event_t*>(ileti);
                if ((e->response_type & 0x7f) == XCB_KEY_RELEASE
                    && static_cast<const xcb_key_release_event_t*>(ileti)->detail == kod)
                    ++*isaret;
            }
            return false;
        }
    } isaretSayaci;

    void isaretle()
    {
        auto beklenen = std::make_shared<int>(0);
        s.ekle([this, beklenen] {
            XKlavye::tus("Shift_R", true);
            XKlavye::tus("Shift_R", false);
            *beklenen = isaret + 1;
            return true;
        });
        s.ekle([this, beklenen] { return isaret >= *beklenen; });
    }

    // Keys by their X names; "C-v" with Ctrl.
    void tuslar(const QStringList& adlar)
    {
        s.ekle([adlar] {
            for (const QString& ad : adlar) {
                const bool ctrl = ad.startsWith(u"C-"_s);
                const QByteArray x = (ctrl ? ad.mid(2) : ad).toLatin1();
                if (ctrl)
                    XKlavye::tus("Control_L", true);
                XKlavye::tus(x.constData(), true);
                XKlavye::tus(x.constData(), false);
                if (ctrl)
                    XKlavye::tus("Control_L", false);
            }
            return true;
        });
        isaretle();
    }
    void yaz(const QString& rakamlar)
    {
        QStringList adlar;
        for (const QChar c : rakamlar)
            adlar << QString(c);
        tuslar(adlar);
    }
    // A click on place `yer` of a text box (left half of its character), or right of its text.
    void tikla(std::function<QLineEdit*()> kutu, int yer, int kez = 1)
    {
        s.ekle([kutu, yer, kez] {
            QLineEdit* k = kutu();
            // Scrolled into view first, as a person would.
            for (QWidget* w = k->parentWidget(); w; w = w->parentWidget())
                if (auto* alan = qobject_cast<QScrollArea*>(w))
                    alan->ensureWidgetVisible(k);
            QPoint p(k->width() - 3, k->height() / 2);
            if (yer != kSon) {
                const int imlec = k->cursorPosition();
                k->setCursorPosition(yer);
                p = k->inputMethodQuery(Qt::ImCursorRectangle).toRect().center() + QPoint(2, 0);
                k->setCursorPosition(imlec);
            }
            const QPoint e = k->mapToGlobal(p);
            XKlavye::tikla(e.x(), e.y(), kez);
            return true;
        });
        isaretle();
    }
    void hucreCiftTikla(int satir, int sutun)
    {
        s.ekle([this, satir, sutun] {
            QTableWidget* l = sayfa().liste;
            const QPoint e = l->viewport()->mapToGlobal(l->visualItemRect(l->item(satir, sutun)).center());
            XKlavye::tikla(e.x(), e.y(), 2);
            return true;
        });
        isaretle();
    }
    void yap(std::function<void()> f)
    {
        s.ekle([f] {
            f();
            return true;
        });
    }
    void bekle(std::function<bool()> f) { s.ekle(std::move(f)); }
    template <class T> void modalBekle()
    {
        // Up and given the keyboard.
        bekle([] {
            QWidget* ust = QApplication::activeModalWidget();
            return qobject_cast<T*>(ust) && ust->isActiveWindow();
        });
    }
    void calistir()
    {
        const auto kalan = s.calistir(30000);
        QString ust;
        if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            ust = m->text();
        else if (QApplication::activeModalWidget())
            ust = QApplication::activeModalWidget()->windowTitle();
        ASSERT_FALSE(kalan) << "waits at step " << *kalan
                            << "; boxes closed: " << g->beklenmeyen.join(u'|').toStdString()
                            << "; on top: " << ust.toStdString();
    }

    dorvale::CizelgeSayfasi& sayfa() { return *g->uyg->cizelge().sayfa(); }
    qint16 liste() { return g->uyg->baglam().dersListeId; }

    // One value as the data file holds it.
    static QString oku(const QString& sql, const QVariantList& p = {})
    {
        QSqlQuery q(QSqlDatabase::database(u"disaridan"_s));
        q.prepare(sql);
        for (const QVariant& v : p)
            q.addBindValue(v);
        if (!q.exec() || !q.next())
            return u"<yok>"_s;
        return q.value(0).toString();
    }
    QString hucre(int gun, int ders)
    {
        const QString sql = u"SELECT saat FROM DersCzlg WHERE listeId=? AND gunkod=? AND derskod=? AND ziltip=? "
                            u"AND acik=1 AND silindi=0"_s;
        return oku(sql, { liste(), gun, ders, 1 }) + u'-' + oku(sql, { liste(), gun, ders, 2 });
    }

    std::unique_ptr<dorvale::test::GercekKutuluProgram> g;
    QTimer yonetici;
    Senaryo s;
    int isaret = 0;
    QHash<QObject*, QString> gorulen;
};

enum class Varis { Tik, CtrlA, Yapistir };

struct Satir {
    int gun; // 0 Monday .. 6 Sunday
    QString once;
    Varis varis;
    int yer; // the place clicked
    QString yazilan; // typed, or pasted
    QString saklanan;
};

TEST_F(SaatKutulari, ATimeTypedIntoAnyBoxIsStoredAsTyped)
{
    static const char* const gunSutunu[] = { "pzt", "sal", "car", "per", "cum", "cmt", "paz" };
    auto clip = [](const QString& t) { QGuiApplication::clipboard()->setText(t); };

    // ---- the timetable's start boxes: each row typed, saved with F2, read back -----------
    const Satir baslangiclar[] = {
        { 5, QString(), Varis::Tik, 2, u"0815"_s, u"08:15"_s },
        { 6, QString(), Varis::Tik, 3, u"0800"_s, u"08:00"_s },
        { 5, QString(), Varis::Tik, 1, u"0745"_s, u"07:45"_s },
        { 6, QString(), Varis::Tik, kSon, u"0930"_s, u"09:30"_s },
        { 5, u"08:__"_s, Varis::Tik, kSon, u"20"_s, u"08:20"_s },
        { 5, u"08:30"_s, Varis::Tik, 3, u"45"_s, u"08:45"_s },
        { 6, u"08:30"_s, Varis::Tik, kSon, u"9"_s, u"08:30"_s },
        { 5, u"08:15"_s, Varis::CtrlA, 0, u"0930"_s, u"09:30"_s },
        { 6, u"08:15"_s, Varis::Yapistir, 0, u"abc"_s, u"08:15"_s },
        { 5, u"08:15"_s, Varis::Yapistir, 0, u"10:45"_s, u"10:45"_s },
        { 6, u"08:15"_s, Varis::Yapistir, 0, u"٠٧:٥٠"_s, u"07:50"_s },
    };
    QStringList saklananBaslangic;
    for (const Satir& d : baslangiclar) {
        QLineEdit* kutu = sayfa().mskBasla[d.gun];
        auto k = [kutu] { return kutu; };
        yap([kutu, d] { kutu->setText(d.once); });
        if (d.varis == Varis::Yapistir)
            yap([clip, d] { clip(d.yazilan); });
        tikla(k, d.varis == Varis::Tik ? d.yer : kSon);
        if (d.varis == Varis::Tik)
            yaz(d.yazilan);
        else
            tuslar(d.varis == Varis::CtrlA ? QStringList { u"C-a"_s } : QStringList { u"C-a"_s, u"C-v"_s });
        if (d.varis == Varis::CtrlA)
            yaz(d.yazilan);
        tuslar({ u"F2"_s });
        yap([this, d, &saklananBaslangic] {
            saklananBaslangic << oku(
                u"SELECT %1 FROM DersBsl WHERE listeId=?"_s.arg(QLatin1String(gunSutunu[d.gun])), { liste() });
        });
    }
    calistir();
    for (qsizetype i = 0; i < qsizetype(std::size(baslangiclar)); ++i)
        EXPECT_EQ(saklananBaslangic.value(i), baslangiclar[i].saklanan)
            << "start box " << i << " " << baslangiclar[i].yazilan.toStdString();

    // ---- the cell editor --------------------------------------------------------------
    // Monday's lessons from 08:30 distributed and saved; Saturday's cells empty.
    yap([this] {
        for (QLineEdit* m : sayfa().mskBasla)
            m->clear();
        sayfa().mskBasla[0]->setText(u"08:30"_s);
    });
    tuslar({ u"F12"_s, u"F2"_s });
    calistir();
    ASSERT_EQ(hucre(1, 1), u"08:30-09:10"_s);
    const QString ders5 = hucre(1, 5);

    // A column and a row typed from the keyboard: Return, keypad Enter, Tab and the arrows.
    const struct {
        QString yazilan;
        QString tus; // after the range
        int gun, ders; // the cell typed into
    } yol[] = {
        { u"07150755"_s, u"Return"_s, 1, 1 },
        { u"08000840"_s, u"KP_Enter"_s, 1, 2 },
        { u"09000940"_s, u"Tab"_s, 1, 3 },
        { u"10001040"_s, u"Down"_s, 2, 3 },
        { u"11001140"_s, u"Right"_s, 2, 4 },
        { u"12001240"_s, u"Up"_s, 3, 4 },
        { u"13001340"_s, u"Return"_s, 3, 3 },
    };
    hucreCiftTikla(1, 1);
    tuslar({ u"C-a"_s });
    for (const auto& d : yol) {
        yaz(d.yazilan);
        tuslar({ d.tus });
    }
    // Saturday's empty cells, the editor clicked at one place or another before typing.
    const int yerler[] = { 2, 5, 8, kSon };
    for (int i = 0; i < int(std::size(yerler)); ++i) {
        hucreCiftTikla(i + 1, 6);
        tikla([this] { return sayfa().txtSaat; }, yerler[i]);
        yaz(u"1020110%1"_s.arg(i));
        tuslar({ u"Return"_s });
    }
    // Pasted over a filled cell: a text without a digit leaves it, a range is taken.
    hucreCiftTikla(5, 1);
    yap([clip] { clip(u"abc"_s); });
    tuslar({ u"C-a"_s, u"C-v"_s, u"Return"_s });
    yap([clip] { clip(u"12:00-12:40"_s); });
    tuslar({ u"C-a"_s, u"C-v"_s, u"Return"_s, u"F2"_s });
    calistir();
    for (const auto& d : yol)
        EXPECT_EQ(hucre(d.gun, d.ders),
            d.yazilan.left(2) + u':' + d.yazilan.mid(2, 2) + u'-' + d.yazilan.mid(4, 2) + u':' + d.yazilan.mid(6, 2))
            << "reached before " << d.tus.toStdString();
    for (int i = 0; i < int(std::size(yerler)); ++i)
        EXPECT_EQ(hucre(6, i + 1), u"10:20-11:0%1"_s.arg(i)) << "clicked at " << yerler[i];
    EXPECT_EQ(hucre(1, 5), ders5); // as distributed
    EXPECT_EQ(hucre(1, 6), u"12:00-12:40"_s);

    // ---- the exam and anthem boxes of the settings page ---------------------------------
    QWidget* ayar = g->uyg->pencere().ayarSayfasi();
    const struct {
        const char16_t* kutu;
        int yer;
        QString yazilan, sutun, saklanan;
    } ayarlar[] = {
        { u"sinavSaat0", 1, u"0905"_s, u"bslsaat"_s, u"09:05"_s },
        { u"sinavSaat1", 3, u"1020"_s, u"btssaat"_s, u"10:20"_s },
        { u"mskMars0", 2, u"0840"_s, u"mars1saat"_s, u"08:40"_s },
    };
    yap([this, ayar] {
        g->uyg->pencere().tabMenu()->setCurrentIndex(0);
        ayar->findChild<QCheckBox*>(u"chkSinav"_s)->setChecked(true);
        ayar->findChild<QCheckBox*>(u"chkMars0"_s)->setChecked(true);
        ayar->findChild<QComboBox*>(u"cmbMarsgun0"_s)->setCurrentIndex(0);
        for (const char16_t* ad : { u"sinavSaat0", u"sinavSaat1", u"mskMars0" })
            ayar->findChild<QLineEdit*>(QString::fromUtf16(ad))->clear();
    });
    for (const auto& d : ayarlar) {
        const QString ad = QString::fromUtf16(d.kutu);
        tikla([ayar, ad] { return ayar->findChild<QLineEdit*>(ad); }, d.yer);
        yaz(d.yazilan);
    }
    QStringList gorunen; // what the boxes showed at the save
    yap([ayar, ayarlar, &gorunen] {
        for (const auto& d : ayarlar)
            gorunen << ayar->findChild<QLineEdit*>(QString::fromUtf16(d.kutu))->displayText();
        ayar->findChild<QPushButton*>(u"cmdKaydet"_s)->click();
    });
    calistir();
    for (const auto& d : ayarlar)
        EXPECT_EQ(oku(u"SELECT %1 FROM ayarlar"_s.arg(d.sutun)), d.saklanan)
            << d.sutun.toStdString() << " " << gorunen.join(u' ').toStdString();

    // ---- the reading-hour editor (Ctrl+O): a time typed after Ctrl+A or a click is added --
    yap([this] { g->uyg->pencere().tabMenu()->setCurrentIndex(1); });
    tuslar({ u"C-o"_s });
    modalBekle<dorvale::FrmOkuma>();
    auto okuma = [] { return qobject_cast<dorvale::FrmOkuma*>(QApplication::activeModalWidget())->txtTime; };
    yap([] {
        auto* f = qobject_cast<dorvale::FrmOkuma*>(QApplication::activeModalWidget());
        f->lstGunler->item(4)->setCheckState(Qt::Checked); // Friday
    });
    tikla(okuma, kSon);
    tuslar({ u"C-a"_s });
    yaz(u"0717"_s);
    tuslar({ u"F5"_s });
    tikla(okuma, 0);
    yaz(u"0725"_s);
    tuslar({ u"F5"_s });
    tikla(okuma, 3);
    yaz(u"40"_s);
    tuslar({ u"F5"_s, u"F2"_s, u"Escape"_s });
    bekle([] { return QApplication::activeModalWidget() == nullptr; });
    calistir();
    EXPECT_EQ(oku(u"SELECT group_concat(saat) FROM (SELECT saat FROM DersCzlg WHERE ziltip=8 AND silindi=0 "
                  u"AND gunkod=5 ORDER BY saat)"_s),
        u"07:17,07:25,07:40"_s);

    // ---- the break-length editor (F11): what a box cannot hold is refused as typed --------
    tuslar({ u"F11"_s });
    modalBekle<dorvale::FrmZil>();
    auto zil = [](int i) {
        return [i] { return qobject_cast<dorvale::FrmZil*>(QApplication::activeModalWidget())->sure[i]; };
    };
    tikla(zil(0), kSon);
    tuslar({ u"C-a"_s });
    yaz(u"300"_s);
    yap([clip] { clip(u"1000"_s); });
    tikla(zil(1), kSon);
    tuslar({ u"C-a"_s, u"C-v"_s });
    tikla(zil(2), kSon);
    tuslar({ u"C-a"_s });
    yaz(u"25"_s);
    tuslar({ u"Return"_s }); // box 3 takes what is typed in place of its value
    yaz(u"12"_s);
    tuslar({ u"F2"_s });
    modalBekle<QInputDialog>();
    yaz(u"kis"_s);
    tuslar({ u"Return"_s });
    // "Hayır" to the question whether to distribute the lessons anew.
    modalBekle<QMessageBox>();
    tuslar({ u"h"_s });
    modalBekle<dorvale::FrmZil>();
    tuslar({ u"Escape"_s });
    bekle([] { return QApplication::activeModalWidget() == nullptr; });
    calistir();
    EXPECT_EQ(oku(u"SELECT group_concat(pzt) FROM (SELECT pzt FROM tenefus WHERE listeId=? ORDER BY tnfsKodu "
                  u"LIMIT 4)"_s,
                  { g->uyg->baglam().tenefusListeId }),
        u"30,0,25,12"_s);

    // ---- the set-up wizard (F4): a click on a start box's first blank, then a time -------
    tuslar({ u"F4"_s });
    modalBekle<dorvale::FrmIlk>();
    auto ilk = [](int gun) {
        return [gun] { return qobject_cast<dorvale::FrmIlk*>(QApplication::activeModalWidget())->mskBasla[gun]; };
    };
    yap([] {
        auto* f = qobject_cast<dorvale::FrmIlk*>(QApplication::activeModalWidget());
        f->ileri_Click();
        f->ileri_Click();
        for (QLineEdit* m : f->mskBasla)
            m->clear();
    });
    tikla(ilk(0), 0);
    yaz(u"1130"_s);
    tikla(ilk(5), 3);
    yaz(u"0815"_s);
    yap([] {
        auto* f = qobject_cast<dorvale::FrmIlk*>(QApplication::activeModalWidget());
        f->ileri_Click();
        f->ileri_Click();
    });
    tuslar({ u"Return"_s });
    bekle([] { return QApplication::activeModalWidget() == nullptr; });
    calistir();
    EXPECT_EQ(oku(u"SELECT pzt FROM DersBsl WHERE listeId=?"_s, { liste() }), u"11:30"_s);
    EXPECT_EQ(oku(u"SELECT cmt FROM DersBsl WHERE listeId=?"_s, { liste() }), u"08:15"_s);
    EXPECT_EQ(hucre(1, 1).left(5), u"11:30"_s);

    EXPECT_TRUE(g->beklenmeyen.isEmpty())
        << g->beklenmeyen.join(u'|').toStdString() << " " << QStringList(gorulen.values()).join(u'|').toStdString();
    EXPECT_TRUE(g->cikislar.isEmpty());
}

} // namespace
