// The built program as a school runs it: started on a program folder with a bell for the
// coming minute, left to ring it, then ended by the session (SIGTERM, as at log-out or
// shutdown). It must end with status 0, and under the sanitizers without a report.
#include "ayarsayfasi.hpp"
#include "cizelge.hpp"
#include "cizelgesayfasi.hpp"
#include "database.hpp"
#include "frmara.hpp"
#include "frmmsg.hpp"
#include "kayit.hpp"
#include "muzikcalar.hpp"
#include "programfolder.hpp"
#include "testortami.hpp"
#include "uygulama.hpp"
#include "uygulamatesti.hpp"
#include "widgetprompts.hpp"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(ProgramCikisi, EndsWithZeroOnSigtermAfterARungBell)
{
    const QString program = QStringLiteral(DORVALE_APP_DIR) + u"/Dorvale"_s;
    ASSERT_TRUE(QFile::exists(program)) << "build the Dorvale target first";
    dorvale::test::TestOrtami ortam;
    ortam.sesleriKopyala();

    // A lesson-end bell of today's first timetable (the first start creates it with ID 1),
    // at the first whole minute that leaves the start (and its 15-second small-screen
    // notice) time to finish.
    const QDateTime simdi = QDateTime::currentDateTime();
    QDateTime zil = simdi.addSecs(35);
    zil = QDateTime(zil.date(), QTime(zil.time().hour(), zil.time().minute())).addSecs(60);
    if (zil.date() != simdi.date())
        GTEST_SKIP() << "too close to midnight";
    ASSERT_TRUE(dorvale::sqlCalistir(u"INSERT INTO DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik) "
                                     "VALUES (1, ?, 1, ?, 2, 1)"_s,
        { zil.date().dayOfWeek(), zil.toString(u"HH:mm"_s) }));
    dorvale::Database::kapat();

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    if (!env.contains(u"ASAN_OPTIONS"_s))
        env.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, {});
    ASSERT_TRUE(p.waitForStarted(10000));

    // Past the bell's second, with room for its ring.
    const qint64 bekle = QDateTime::currentDateTime().msecsTo(zil) + 3000;
    QDeadlineTimer son(bekle);
    while (!son.hasExpired() && p.state() == QProcess::Running)
        p.waitForFinished(static_cast<int>(std::min<qint64>(son.remainingTime(), 1000)));
    ASSERT_EQ(p.state(), QProcess::Running)
        << "the program ended by itself: " << p.readAllStandardError().toStdString();

    p.terminate(); // SIGTERM
    ASSERT_TRUE(p.waitForFinished(30000));
    const QByteArray hatalar = p.readAllStandardError();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << hatalar.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << hatalar.toStdString();
    EXPECT_FALSE(hatalar.contains("Sanitizer")) << hatalar.toStdString();
    EXPECT_FALSE(hatalar.contains("runtime error")) << hatalar.toStdString();
}

// Ctrl+E (and the tray's "Çıkış") with unsaved timetable edits or a changed play queue:
// the program's own box asks to save them first; Evet saves, Hayır drops, İptal stays.
class CikisSorulari : public dorvale::test::UygulamaTesti {
protected:
    // Monday distributed in the grid and not saved.
    void kaydedilmemisCizelge()
    {
        dorvale::Cizelge& cz = uyg->cizelge();
        cz.sayfa()->mskBasla[0]->setText(u"08:30"_s);
        cz.btnDagit_Click();
        ASSERT_TRUE(cz.degisiklikVar());
    }
    int pazartesiZilleri()
    {
        dorvale::Recordset r;
        dorvale::adoBagla(
            r, u"SELECT count(*) AS n FROM DersCzlg WHERE gunkod=1 AND ziltip IN (1,2) AND acik=1 AND silindi=0"_s);
        return r.field(0, u"n"_s).toInt();
    }
    bool cikisTusu() { return uyg->pencere().Form_KeyDown(Qt::Key_E, Qt::ControlModifier); }
    QStringList sahipKutulari() const
    {
        QStringList l;
        for (const auto& k : prompts.kayitlar)
            if (k.tur == u"own"_s)
                l << k.metin;
        return l;
    }
};

TEST_F(CikisSorulari, UnsavedTimetableIsAskedAboutFirst)
{
    kaydedilmemisCizelge();

    // İptal (and a box that closed itself) stays: nothing saved, the program runs on.
    for (const int cevap : { 1, 0 }) {
        prompts.ownAnswers = { cevap };
        prompts.kayitlar.clear();
        EXPECT_FALSE(cikisTusu());
        EXPECT_TRUE(cikislar.isEmpty());
        ASSERT_EQ(sahipKutulari().size(), 1);
        EXPECT_TRUE(sahipKutulari()[0].startsWith(u"Zaman Çizelgesinde Kaydedilmemiş Değişiklikler Var"_s));
        EXPECT_EQ(prompts.kayitlar[0].mask, 8 | 4 | 1);
        EXPECT_EQ(prompts.kayitlar[0].iconCode, u"soru"_s);
        EXPECT_EQ(pazartesiZilleri(), 0);
        EXPECT_TRUE(uyg->cizelge().degisiklikVar());
    }

    // Evet saves, then the bells question; No to it keeps the program (saved).
    prompts.ownAnswers = { 8 };
    prompts.messageAnswers = { dorvale::Prompts::No };
    EXPECT_FALSE(cikisTusu());
    EXPECT_GT(pazartesiZilleri(), 0);
    EXPECT_FALSE(uyg->cizelge().degisiklikVar());
    EXPECT_TRUE(cikislar.isEmpty());

    // Saved: the exit asks only about the bells.
    prompts.kayitlar.clear();
    prompts.messageAnswers = { dorvale::Prompts::Yes };
    EXPECT_TRUE(cikisTusu());
    EXPECT_TRUE(sahipKutulari().isEmpty());
    EXPECT_EQ(cikislar, QList<int> { 0 });
}

TEST_F(CikisSorulari, HayirDropsTheEditsAndTheTrayExitAsksToo)
{
    kaydedilmemisCizelge();
    prompts.ownAnswers = { 4 };
    prompts.messageAnswers = { dorvale::Prompts::Yes };
    QAction* cikis = nullptr;
    for (QAction* a : uyg->pencere().mnuMenu()->actions())
        if (a->text() == u"Çıkış"_s)
            cikis = a;
    ASSERT_NE(cikis, nullptr);
    cikis->trigger(); // the tray menu
    EXPECT_EQ(sahipKutulari().size(), 1);
    EXPECT_EQ(cikislar, QList<int> { 0 });
    EXPECT_EQ(pazartesiZilleri(), 0);
}

TEST_F(CikisSorulari, AChangedPlayQueueIsSavedOnEvet)
{
    dorvale::sqlCalistir(u"INSERT INTO listeler (listeAdi, listeTipi) VALUES ('Teneffüs', 3)"_s);
    dorvale::Recordset r;
    dorvale::adoBagla(r, u"SELECT ID FROM listeler WHERE listeTipi=3"_s);
    const int liste = r.field(0, u"ID"_s).toInt();
    dorvale::sqlCalistir(u"INSERT INTO muzikler (listeId, Path, adi) VALUES (?, ?, 'Bir')"_s,
        { liste, dorvale::programKlasoru() + u"/zil/s.wav"_s });
    uyg->muzik().calmaListeleriYukle();
    uyg->muzik().muzikleriYukle(static_cast<qint16>(liste));
    // The queue changed and was not saved.
    uyg->muzik().lblPath_Change(dorvale::programKlasoru() + u"/zil/s.wav"_s);
    uyg->muzik().txtAciklama_Change(u"İki"_s);
    uyg->muzik().btnEkle_Click();
    ASSERT_TRUE(uyg->muzik().calmaListesiDegisti());

    prompts.ownAnswers = { 1 };
    EXPECT_FALSE(cikisTusu());
    EXPECT_TRUE(cikislar.isEmpty());
    ASSERT_EQ(sahipKutulari().size(), 1);
    EXPECT_TRUE(sahipKutulari()[0].startsWith(u"Müzik Çalma Listesinde Değişiklikler Yaptınız"_s));
    EXPECT_TRUE(uyg->muzik().calmaListesiDegisti());

    prompts.ownAnswers = { 8 };
    prompts.messageAnswers = { dorvale::Prompts::Yes };
    EXPECT_TRUE(cikisTusu());
    EXPECT_FALSE(uyg->muzik().calmaListesiDegisti());
    EXPECT_EQ(cikislar, QList<int> { 0 });
}

// Typed work on the timetable page and every way that would leave it: the exit (Ctrl+E, the
// tray's "Çıkış") asks with the program's own box, the finder (Ctrl+G, the toolbar, choosing
// another timetable) with the discard question. Checked in the stored rows: Monday's start,
// its first lesson bell and its early bell ("Sabah Ders Başlangıcından 10 dk önce").
enum class Duzenleme { Kutu, KutuVeDagitim, Hucre };
enum class Yol { CtrlE, TepsiCikis, CtrlG, Bulucu, BaskaCizelge };
enum class Cevap { Evet, Hayir, Iptal };

struct Saklanan {
    QString baslangic, ders1, erken;
    bool operator==(const Saklanan&) const = default;
    friend std::ostream& operator<<(std::ostream& o, const Saklanan& s)
    {
        return o << s.baslangic.toStdString() << " " << s.ders1.toStdString() << " " << s.erken.toStdString();
    }
};

class SayfadanCikis : public CikisSorulari {
protected:
    void SetUp() override
    {
        CikisSorulari::SetUp();
        dorvale::FrmMain& w = uyg->pencere();
        w.show();
        QApplication::setActiveWindow(&w);
        QWidget* ayar = w.ayarSayfasi();
        ayar->findChild<QCheckBox*>(u"chkOtoKayit"_s)->setChecked(true);
        ayar->findChild<QCheckBox*>(u"chkOnce0"_s)->setChecked(true);
        ayar->findChild<QLineEdit*>(u"txtOnce0"_s)->setText(u"10"_s);
        w.tabMenu()->setCurrentIndex(1);
        dorvale::regYaz(dorvale::RegKok::CurrentUser, dorvale::ayarAnahtari(), u"CzlgDlg"_s, u"True"_s);
        s().mskBasla[0]->setText(u"08:30"_s);
        uyg->cizelge().btnDagit_Click();
        tus(Qt::Key_F2);
        guz = uyg->baglam().dersListeId;
        guzAdi = uyg->baglam().dersListeAdi;
        ASSERT_NE(guz, 0);
        ASSERT_EQ(saklanan(guz), (Saklanan { u"08:30"_s, u"08:30"_s, u"08:20"_s }));
        ASSERT_TRUE(dorvale::sqlCalistir(
            u"INSERT INTO listeler (listeAdi, aciklama, listeTipi, silindi) VALUES ('Bahar', '', 1, 0)"_s));
        prompts.kayitlar.clear();
    }

    dorvale::CizelgeSayfasi& s() { return *uyg->cizelge().sayfa(); }

    // A key as the keyboard gives it: to the widget with the focus, through the window's
    // keys, each press with a time of its own (the window tells a new key from one passed
    // on to the parents by it).
    void tus(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* odak = QApplication::focusWidget();
        QWidget* hedef = odak ? odak : &uyg->pencere();
        QKeyEvent bas(QEvent::KeyPress, key, mods);
        bas.setTimestamp(++tusZamani);
        QApplication::sendEvent(hedef, &bas);
        QKeyEvent birak(QEvent::KeyRelease, key, mods);
        birak.setTimestamp(++tusZamani);
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : hedef, &birak);
    }
    quint64 tusZamani = 1000;
    void yaz(QLineEdit* kutu, const QString& rakamlar)
    {
        kutu->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), kutu);
        kutu->setCursorPosition(0);
        QTest::keyClicks(kutu, rakamlar);
    }
    void hucreyeYaz(int satir, int sutun, const QString& rakamlar)
    {
        s().liste->setCurrentCell(satir, sutun);
        emit s().liste->cellDoubleClicked(satir, sutun);
        yaz(s().txtSaat, rakamlar);
    }

    static QString tek(const QString& sql, const QVariantList& p)
    {
        dorvale::Recordset r;
        dorvale::adoBagla(r, sql, p);
        return r.recordCount() ? r.field(0, u"v"_s).toString() : QString();
    }
    static Saklanan saklanan(qint16 id)
    {
        return { tek(u"SELECT pzt AS v FROM DersBsl WHERE listeId=?"_s, { id }),
            tek(u"SELECT saat AS v FROM DersCzlg WHERE listeId=? AND gunkod=1 AND derskod=1 AND ziltip=1 AND acik=1"_s,
                { id }),
            tek(u"SELECT group_concat(saat) AS v FROM DersCzlg WHERE listeId=? AND gunkod=1 AND ziltip=7 AND acik=1"_s,
                { id }) };
    }

    // The finder open (modal): the row of `ad` chosen with its OK button; a finder that
    // stays open after it (the change was kept) is closed.
    void bulucudaSec(const QString& ad)
    {
        QTimer::singleShot(0, [this, ad] {
            auto* ara = qobject_cast<dorvale::FrmAra*>(QApplication::activeModalWidget());
            ASSERT_NE(ara, nullptr);
            bulucuAcildi = true;
            for (int r = 0; r < ara->gridListe->rowCount(); ++r)
                for (int c = 0; c < ara->gridListe->columnCount(); ++c)
                    if (auto* it = ara->gridListe->item(r, c); it && it->text() == ad)
                        ara->gridListe->setCurrentCell(r, c);
            ara->btnTamam_Click();
            if (ara->isVisible())
                ara->reject();
        });
    }

    qint16 guz = 0;
    QString guzAdi;
    bool bulucuAcildi = false;
};

class SayfadanCikisYollari : public SayfadanCikis,
                             public ::testing::WithParamInterface<std::tuple<Duzenleme, Yol, Cevap>> { };

TEST_P(SayfadanCikisYollari, TypedWorkIsAskedAboutAndADiscardedChangeMovesNoBell)
{
    const auto [duzenleme, yol, cevap] = GetParam();
    const Saklanan once { u"08:30"_s, u"08:30"_s, u"08:20"_s };

    // Typed and not entered: no Return, no leaving the box.
    QString yazilan;
    QLineEdit* yazilanKutu = nullptr;
    switch (duzenleme) {
    case Duzenleme::Kutu:
    case Duzenleme::KutuVeDagitim:
        yaz(s().mskBasla[0], u"0900"_s);
        yazilanKutu = s().mskBasla[0];
        yazilan = u"09:00"_s;
        if (duzenleme == Duzenleme::KutuVeDagitim)
            tus(Qt::Key_F12);
        break;
    case Duzenleme::Hucre:
        hucreyeYaz(1, 1, u"09000940"_s);
        yazilanKutu = s().txtSaat;
        yazilan = u"09:00-09:40"_s;
        break;
    }
    ASSERT_EQ(yazilanKutu->displayText(), yazilan);
    EXPECT_TRUE(uyg->cizelge().degisiklikVar());
    EXPECT_FALSE(s().lblUyari->isHidden()); // the red warning
    EXPECT_EQ(saklanan(guz), once);

    const bool cikis = yol == Yol::CtrlE || yol == Yol::TepsiCikis;
    if (cikis) {
        prompts.ownAnswers = { cevap == Cevap::Evet ? 8 : cevap == Cevap::Hayir ? 4 : 1 };
        prompts.messageAnswers = { dorvale::Prompts::Yes }; // "Programı Kapatmanız Halinde..."
        if (yol == Yol::CtrlE) {
            tus(Qt::Key_E, Qt::ControlModifier);
        } else {
            for (QAction* a : uyg->pencere().mnuMenu()->actions())
                if (a->text() == u"Çıkış"_s)
                    a->trigger();
        }
        ASSERT_EQ(sahipKutulari().size(), 1) << prompts.metinler().join(u'|').toStdString();
        const QString soru = sahipKutulari()[0];
        EXPECT_TRUE(soru.startsWith(u"Zaman Çizelgesinde Kaydedilmemiş Değişiklikler Var"_s));
        EXPECT_TRUE(soru.contains(duzenleme == Duzenleme::Hucre ? u"Pazartesi 1. Ders: 09:00-09:40"_s
                                                                : u"Pazartesi başlangıç saati: 09:00"_s))
            << soru.toStdString();
    } else {
        // The discard question: Yes drops the typed work, No (or no answer) keeps it.
        prompts.messageAnswers = { cevap == Cevap::Evet ? dorvale::Prompts::Yes
                : cevap == Cevap::Hayir                 ? dorvale::Prompts::No
                                                        : dorvale::Prompts::Closed };
        bulucudaSec(yol == Yol::BaskaCizelge ? u"Bahar"_s : guzAdi);
        if (yol == Yol::Bulucu)
            s().dugme(u"AyarAc"_s)->trigger();
        else
            tus(Qt::Key_G, Qt::ControlModifier);
        ASSERT_TRUE(bulucuAcildi);
        EXPECT_EQ(prompts.metinler().filter(u"Yaptığınız değişiklikler iptal edilerek"_s).size(), 1)
            << prompts.metinler().join(u'|').toStdString();
    }

    const bool kaydedildi = cikis && cevap == Cevap::Evet;
    const bool birakildi = cikis ? cevap == Cevap::Hayir : cevap == Cevap::Evet;
    if (kaydedildi) {
        const bool kutu = duzenleme != Duzenleme::Hucre;
        const bool hucre = duzenleme != Duzenleme::Kutu;
        // The early bell stands before lesson 1 as saved, whatever the start box says.
        EXPECT_EQ(saklanan(guz),
            (Saklanan {
                kutu ? u"09:00"_s : u"08:30"_s, hucre ? u"09:00"_s : u"08:30"_s, hucre ? u"08:50"_s : u"08:20"_s }));
        EXPECT_EQ(cikislar, QList<int> { 0 });
    } else if (birakildi) {
        EXPECT_EQ(saklanan(guz), once);
        if (cikis) {
            EXPECT_EQ(cikislar, QList<int> { 0 });
        } else {
            // The page shows what is stored; leaving now asks nothing of the timetable and
            // the exit's settings save keeps every bell.
            EXPECT_EQ(uyg->baglam().dersListeId == guz, yol != Yol::BaskaCizelge);
            EXPECT_FALSE(uyg->cizelge().degisiklikVar());
            EXPECT_EQ(s().mskBasla[0]->displayText(), yol == Yol::BaskaCizelge ? u"__:__"_s : u"08:30"_s);
            prompts.kayitlar.clear();
            prompts.messageAnswers = { dorvale::Prompts::Yes };
            tus(Qt::Key_E, Qt::ControlModifier);
            EXPECT_TRUE(sahipKutulari().isEmpty()) << sahipKutulari().join(u'|').toStdString();
            EXPECT_EQ(cikislar, QList<int> { 0 });
            EXPECT_EQ(saklanan(guz), once);
        }
    } else {
        // Kept: nothing stored, the typed text still there, the program on.
        EXPECT_EQ(saklanan(guz), once);
        EXPECT_TRUE(cikislar.isEmpty());
        EXPECT_EQ(uyg->baglam().dersListeId, guz);
        EXPECT_EQ(yazilanKutu->displayText(), yazilan);
        EXPECT_TRUE(uyg->cizelge().degisiklikVar());
    }
}

std::string yolAdi(const ::testing::TestParamInfo<std::tuple<Duzenleme, Yol, Cevap>>& i)
{
    static const char* const duzenlemeler[] = { "Kutu", "KutuVeDagitim", "Hucre" };
    static const char* const yollar[] = { "CtrlE", "TepsiCikis", "CtrlG", "Bulucu", "BaskaCizelge" };
    static const char* const cevaplar[] = { "Evet", "Hayir", "Iptal" };
    return std::string(duzenlemeler[int(std::get<0>(i.param))]) + "_" + yollar[int(std::get<1>(i.param))] + "_"
        + cevaplar[int(std::get<2>(i.param))];
}

INSTANTIATE_TEST_SUITE_P(HerYol, SayfadanCikisYollari,
    ::testing::Combine(::testing::Values(Duzenleme::Kutu, Duzenleme::KutuVeDagitim, Duzenleme::Hucre),
        ::testing::Values(Yol::CtrlE, Yol::TepsiCikis, Yol::CtrlG, Yol::Bulucu, Yol::BaskaCizelge),
        ::testing::Values(Cevap::Evet, Cevap::Hayir, Cevap::Iptal)),
    yolAdi);

// Half typed ("08:_5" in a start box, "25:00" in a cell), then the exit: the question names
// it; Evet refuses it with the leave check's message and the program stays; Hayır leaves
// the stored timetable and its bells as they were.
TEST_F(SayfadanCikis, HalfTypedTimesAreNamedRefusedOnEvetAndLeftOnHayir)
{
    const Saklanan once { u"08:30"_s, u"08:30"_s, u"08:20"_s };
    const struct {
        bool kutu;
        QString rakamlar, gorunen, adi;
    } tablo[] = {
        { true, u"08|5"_s, u"08:_5"_s, u"Pazartesi başlangıç saati: 08:_5"_s },
        { true, u"2500"_s, u"25:00"_s, u"Pazartesi başlangıç saati: 25:00"_s },
        { false, u"2500"_s, u"25:00-09:10"_s, u"Pazartesi 1. Ders: 25:00-09:10"_s },
    };
    for (const auto& d : tablo) {
        SCOPED_TRACE(d.gorunen.toStdString());
        QLineEdit* kutu = d.kutu ? s().mskBasla[0] : s().txtSaat;
        if (d.kutu) {
            kutu->setFocus();
            QCoreApplication::processEvents();
            kutu->selectAll();
            QTest::keyClick(kutu, Qt::Key_Delete);
            // "|": the caret jumps over the tens of the minutes.
            const QStringList parcalar = d.rakamlar.split(u'|');
            yaz(kutu, parcalar[0]);
            if (parcalar.size() > 1) {
                kutu->setCursorPosition(4);
                QTest::keyClicks(kutu, parcalar[1]);
            }
        } else {
            hucreyeYaz(1, 1, d.rakamlar);
        }
        ASSERT_EQ(kutu->displayText(), d.gorunen);

        prompts.kayitlar.clear();
        prompts.ownAnswers = { 8 };
        prompts.messageAnswers = { dorvale::Prompts::Ok, dorvale::Prompts::Yes };
        tus(Qt::Key_E, Qt::ControlModifier);
        ASSERT_EQ(sahipKutulari().size(), 1);
        EXPECT_TRUE(sahipKutulari()[0].contains(d.adi)) << sahipKutulari()[0].toStdString();
        EXPECT_TRUE(prompts.metinler().contains(u"Lütfen Geçerli Bir Saat Giriniz"_s))
            << prompts.metinler().join(u'|').toStdString();
        EXPECT_TRUE(cikislar.isEmpty());
        EXPECT_EQ(saklanan(guz), once);
        EXPECT_EQ(kutu->displayText(), d.gorunen); // kept to be corrected

        prompts.ownAnswers = { 4 };
        prompts.messageAnswers = { dorvale::Prompts::Yes };
        tus(Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(cikislar, QList<int> { 0 });
        EXPECT_EQ(saklanan(guz), once);
        cikislar.clear();

        // Back to the stored text for the next case.
        prompts.messageAnswers = { dorvale::Prompts::Yes };
        uyg->cizelge().tbarDersBtn_ButtonClick(u"iptal"_s);
        ASSERT_FALSE(uyg->cizelge().degisiklikVar());
    }
}

// Ctrl+A in a start box selects the box's text and leaves the grid alone; in the grid it
// empties the selected cells.
TEST_F(SayfadanCikis, CtrlAInAStartBoxSelectsItsText)
{
    s().liste->setCurrentCell(7, 1);
    const QString ders7 = uyg->cizelge().hucreMetni(7, 1);
    ASSERT_NE(ders7, u"__:__-__:__"_s);
    s().mskBasla[0]->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), s().mskBasla[0]);
    tus(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(s().mskBasla[0]->selectedText(), u"08:30"_s);
    EXPECT_EQ(uyg->cizelge().hucreMetni(7, 1), ders7);
    EXPECT_FALSE(uyg->cizelge().degisiklikVar());

    s().liste->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), s().liste);
    tus(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(uyg->cizelge().hucreMetni(7, 1), u"__:__-__:__"_s);
    EXPECT_TRUE(uyg->cizelge().degisiklikVar());
}

// A standard 20-lesson day from 08:30 passes midnight with lessons 19 and 20: the save that
// closes them says so once; later saves (F2, the exit's Evet) that keep them closed say
// nothing, and the box comes again only for an hour a save closes anew.
TEST_F(SayfadanCikis, TheMidnightBoxComesOnlyWithTheSaveThatClosesTheHours)
{
    const QString gece = u"Gece yarısını geçen dersler"_s;
    // The first save (in SetUp) closed them; the stored rows say so.
    EXPECT_EQ(tek(u"SELECT count(*) AS v FROM DersCzlg WHERE listeId=? AND gunkod=1 AND derskod IN (19,20) "
                  u"AND ziltip IN (1,2) AND acik=0"_s,
                  { guz }),
        u"4"_s);

    tus(Qt::Key_F2);
    EXPECT_TRUE(prompts.metinler().filter(gece).isEmpty()) << prompts.metinler().join(u'|').toStdString();

    hucreyeYaz(2, 1, u"09200955"_s);
    tus(Qt::Key_Return);
    tus(Qt::Key_F2);
    EXPECT_TRUE(prompts.metinler().filter(gece).isEmpty()) << prompts.metinler().join(u'|').toStdString();

    // Lesson 19 opened by hand: the save closes it again, and names it.
    s().liste->setCurrentCell(19, 1);
    uyg->cizelge().secilenleriAyarla(1);
    tus(Qt::Key_F2);
    ASSERT_EQ(prompts.metinler().filter(gece).size(), 1)
        << prompts.metinler().join(u'|').toStdString() << " " << uyg->cizelge().hucreMetni(19, 1).toStdString() << " "
        << uyg->baglam().acikSaatler[1][19];
    EXPECT_TRUE(prompts.metinler().filter(gece)[0].contains(u"Pazartesi: 19. Ders"_s))
        << prompts.metinler().filter(gece)[0].toStdString();

    // The exit's save of a changed cell.
    prompts.kayitlar.clear();
    hucreyeYaz(3, 1, u"10101045"_s);
    prompts.ownAnswers = { 8 };
    prompts.messageAnswers = { dorvale::Prompts::Yes };
    tus(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(cikislar, QList<int> { 0 });
    EXPECT_TRUE(prompts.metinler().filter(gece).isEmpty()) << prompts.metinler().join(u'|').toStdString();
}

// A start box changed and saved with F2, with and without distributing the lessons from it
// first: the morning early bell ("10 dk önce") stands before lesson 1 as stored, never
// inside it.
TEST_F(SayfadanCikis, TheEarlyBellFollowsTheFirstLessonNotTheStartBox)
{
    const struct {
        QString rakamlar;
        bool dagit;
        Saklanan beklenen;
    } tablo[] = {
        { u"0900"_s, false, { u"09:00"_s, u"08:30"_s, u"08:20"_s } },
        { u"0900"_s, true, { u"09:00"_s, u"09:00"_s, u"08:50"_s } },
        { u"0745"_s, false, { u"07:45"_s, u"08:30"_s, u"08:20"_s } },
        { u"0745"_s, true, { u"07:45"_s, u"07:45"_s, u"07:35"_s } },
    };
    for (const auto& d : tablo) {
        SCOPED_TRACE(d.rakamlar.toStdString() + (d.dagit ? " distributed" : " not distributed"));
        yaz(s().mskBasla[0], d.rakamlar);
        if (d.dagit)
            tus(Qt::Key_F12);
        tus(Qt::Key_F2);
        EXPECT_EQ(saklanan(guz), d.beklenen);
        // Back to 08:30 distributed and saved.
        yaz(s().mskBasla[0], u"0830"_s);
        tus(Qt::Key_F12);
        tus(Qt::Key_F2);
        ASSERT_EQ(saklanan(guz), (Saklanan { u"08:30"_s, u"08:30"_s, u"08:20"_s }));
    }
}

// A cell typed and entered, then a click on today's start box: the box has the focus, so
// Ctrl+A selects its text and the grid keeps the lesson; in the cell editor Ctrl+A selects
// the editor's text and typing replaces it.
TEST_F(SayfadanCikis, AClickOnAStartBoxTakesTheFocusAndCtrlAInTheEditorSelects)
{
    hucreyeYaz(2, 1, u"09200955"_s);
    tus(Qt::Key_Return);
    ASSERT_EQ(uyg->cizelge().hucreMetni(2, 1), u"09:20-09:55"_s);
    ASSERT_EQ(QApplication::focusWidget(), s().txtSaat);
    const QString ders3 = uyg->cizelge().hucreMetni(3, 1);
    ASSERT_NE(ders3, u"__:__-__:__"_s);

    QLineEdit* bugun = s().mskBasla[0]; // the fixture's Monday
    QTest::mouseClick(bugun, Qt::LeftButton, {}, QPoint(bugun->width() - 3, bugun->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), bugun);
    tus(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(uyg->cizelge().hucreMetni(3, 1), ders3);
    EXPECT_EQ(bugun->selectedText(), u"08:30"_s);
    tus(Qt::Key_F2);
    EXPECT_EQ(
        tek(u"SELECT saat AS v FROM DersCzlg WHERE listeId=? AND gunkod=1 AND derskod=3 AND ziltip=1 AND acik=1"_s,
            { guz }),
        ders3.left(5));

    // The editor: Ctrl+A selects, digits replace the whole text.
    hucreyeYaz(4, 1, QString());
    s().txtSaat->setCursorPosition(6);
    tus(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(s().txtSaat->selectedText(), uyg->cizelge().hucreMetni(4, 1));
    QTest::keyClicks(s().txtSaat, u"11001140"_s);
    EXPECT_EQ(s().txtSaat->displayText(), u"11:00-11:40"_s);
    tus(Qt::Key_F2);
    EXPECT_EQ(uyg->cizelge().hucreMetni(4, 1), u"11:00-11:40"_s);
    EXPECT_EQ(
        tek(u"SELECT saat AS v FROM DersCzlg WHERE listeId=? AND gunkod=1 AND derskod=4 AND ziltip=1 AND acik=1"_s,
            { guz }),
        u"11:00"_s);
}

// Digits typed into the program's time boxes and saved: a digit typed after a complete time
// (a doubled last key, a key too many) changes nothing; with the caret after a partly typed
// time (a click right of the text puts it there) the digits land from the first empty place.
TEST_F(SayfadanCikis, DigitsTypedIntoATimeBoxAreStoredAsTyped)
{
    enum class Kutu { Baslangic, Hucre, Sinav };
    enum class Imlec { Bastan, Tiklanir };
    const struct {
        Kutu kutu;
        QString once;
        Imlec imlec;
        QString rakamlar;
        QStringList saklanan;
    } tablo[] = {
        { Kutu::Baslangic, u"__:__"_s, Imlec::Bastan, u"11300"_s, { u"11:30"_s } },
        { Kutu::Baslangic, u"__:__"_s, Imlec::Bastan, u"09455"_s, { u"09:45"_s } },
        { Kutu::Baslangic, u"08:__"_s, Imlec::Tiklanir, u"15"_s, { u"08:15"_s } },
        { Kutu::Baslangic, u"08:30"_s, Imlec::Tiklanir, u"0900"_s, { u"08:30"_s } },
        { Kutu::Hucre, QString(), Imlec::Bastan, u"103011100"_s, { u"10:30"_s, u"11:10"_s } },
        { Kutu::Hucre, QString(), Imlec::Bastan, u"1030111000"_s, { u"10:30"_s, u"11:10"_s } },
        { Kutu::Hucre, u"10:30-__:__"_s, Imlec::Tiklanir, u"1110"_s, { u"10:30"_s, u"11:10"_s } },
        { Kutu::Hucre, u"10:30-11:10"_s, Imlec::Tiklanir, u"1200"_s, { u"10:30"_s, u"11:10"_s } },
        { Kutu::Sinav, u"__:__"_s, Imlec::Bastan, u"09055"_s, { u"09:05"_s } },
        { Kutu::Sinav, u"09:__"_s, Imlec::Tiklanir, u"40"_s, { u"09:40"_s } },
        { Kutu::Sinav, u"09:40"_s, Imlec::Tiklanir, u"1"_s, { u"09:40"_s } },
    };
    QWidget* ayar = uyg->pencere().ayarSayfasi();
    for (const auto& d : tablo) {
        SCOPED_TRACE(d.once.toStdString() + " + " + d.rakamlar.toStdString());
        QLineEdit* kutu = nullptr;
        switch (d.kutu) {
        case Kutu::Baslangic:
            uyg->pencere().tabMenu()->setCurrentIndex(1);
            kutu = s().mskBasla[0];
            kutu->setText(d.once);
            break;
        case Kutu::Hucre:
            uyg->pencere().tabMenu()->setCurrentIndex(1);
            s().liste->setCurrentCell(3, 1);
            emit s().liste->cellDoubleClicked(3, 1);
            kutu = s().txtSaat;
            if (!d.once.isEmpty())
                kutu->setText(d.once);
            break;
        case Kutu::Sinav:
            uyg->pencere().tabMenu()->setCurrentIndex(0);
            ayar->findChild<QCheckBox*>(u"chkSinav"_s)->setChecked(true);
            kutu = ayar->findChild<QLineEdit*>(u"sinavSaat0"_s);
            kutu->setText(d.once);
            break;
        }
        ASSERT_NE(kutu, nullptr);
        ASSERT_TRUE(kutu->isVisible());
        if (d.imlec == Imlec::Tiklanir) {
            QTest::mouseClick(kutu, Qt::LeftButton, {}, QPoint(kutu->width() - 3, kutu->height() / 2));
            QCoreApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), kutu);
            kutu->setCursorPosition(kutu->displayText().size()); // where a click right of the text leaves it
        } else {
            kutu->setFocus();
            QCoreApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), kutu);
            kutu->setCursorPosition(0);
        }
        QTest::keyClicks(kutu, d.rakamlar);

        QStringList saklanan;
        switch (d.kutu) {
        case Kutu::Baslangic:
            tus(Qt::Key_F2);
            saklanan << tek(u"SELECT pzt AS v FROM DersBsl WHERE listeId=?"_s, { guz });
            break;
        case Kutu::Hucre:
            tus(Qt::Key_F2);
            for (const int tip : { 1, 2 })
                saklanan << tek(u"SELECT saat AS v FROM DersCzlg WHERE listeId=? AND gunkod=1 AND derskod=3 "
                                "AND ziltip=? AND acik=1"_s,
                    { guz, tip });
            break;
        case Kutu::Sinav:
            ayar->findChild<QPushButton*>(u"cmdKaydet"_s)->click();
            saklanan << tek(u"SELECT bslsaat AS v FROM ayarlar"_s, {});
            break;
        }
        EXPECT_EQ(saklanan, d.saklanan);
    }
}

// Everything saved under a new name (Ctrl+F): choosing a timetable then asks nothing, nor
// does Ctrl+D.
TEST_F(SayfadanCikis, NoQuestionWhenNothingIsUnsaved)
{
    hucreyeYaz(2, 1, u"09200955"_s);
    tus(Qt::Key_Return);
    prompts.inputAnswers = { u"Kış"_s };
    tus(Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(uyg->baglam().dersListeAdi, u"Kış"_s);
    ASSERT_FALSE(uyg->cizelge().degisiklikVar());
    prompts.kayitlar.clear();
    prompts.messageAnswers = { dorvale::Prompts::Yes };
    tus(Qt::Key_D, Qt::ControlModifier);
    bulucudaSec(u"Bahar"_s);
    tus(Qt::Key_G, Qt::ControlModifier);
    ASSERT_TRUE(bulucuAcildi);
    EXPECT_TRUE(prompts.metinler().filter(u"Yaptığınız değişiklikler iptal edilerek"_s).isEmpty())
        << prompts.metinler().join(u'|').toStdString();
    EXPECT_EQ(uyg->baglam().dersListeAdi, u"Bahar"_s);
}

// Return held in the finder (Ctrl+G) over typed work: its first press chooses the row, its
// repeats (a release and a press of one moment, as they come under a box's own loop) do
// not answer the discard question that follows; nothing is dropped.
TEST(ProgramCikisKutusu, AReturnHeldInTheFinderDoesNotAnswerTheDiscardQuestion)
{
    dorvale::test::GercekKutuluProgram g;
    auto& uyg = g.uyg;
    ASSERT_TRUE(uyg->pencere().Form_Initialize({ 1920, 1080 }, true));
    uyg->pencere().Form_Load();
    dorvale::FrmMain& w = uyg->pencere();
    w.show();
    QApplication::setActiveWindow(&w);
    w.tabMenu()->setCurrentIndex(1);
    QLineEdit* kutu = uyg->cizelge().sayfa()->mskBasla[0];
    kutu->setFocus();
    QCoreApplication::processEvents();
    kutu->setCursorPosition(0);
    QTest::keyClicks(kutu, u"0830"_s);
    ASSERT_TRUE(uyg->cizelge().degisiklikVar());
    const qint16 once = uyg->baglam().dersListeId;
    g.bekci.setInterval(5000); // the boxes below are answered by the test itself

    quint64 zaman = 50000;
    const auto gonder = [&zaman, &w](QEvent::Type tur, int tus, Qt::KeyboardModifiers kip = Qt::NoModifier) {
        // To the box on top, where the keyboard's keys go.
        QWidget* kutu = QApplication::activeModalWidget();
        QWidget* hedef = kutu ? (kutu->focusWidget() ? kutu->focusWidget() : kutu) : QApplication::focusWidget();
        QKeyEvent e(tur, tus, kip, tus == Qt::Key_Return ? u"\r"_s : QString());
        e.setTimestamp(zaman);
        QApplication::sendEvent(hedef ? hedef : &w, &e);
    };
    QStringList kutular;
    bool soruAcikKaldi = false;
    QTimer::singleShot(0, [&] {
        auto* ara = qobject_cast<dorvale::FrmAra*>(QApplication::activeModalWidget());
        ASSERT_NE(ara, nullptr);
        ara->activateWindow();
        QTimer::singleShot(0, ara, [&, ara] {
            QWidget* soru = QApplication::activeModalWidget();
            kutular << (soru ? soru->windowTitle() : QString());
            if (!soru || soru == ara)
                return;
            for (int i = 0; i < 8; ++i) {
                zaman += 40;
                gonder(QEvent::KeyRelease, Qt::Key_Return);
                gonder(QEvent::KeyPress, Qt::Key_Return);
            }
            zaman += 20;
            gonder(QEvent::KeyRelease, Qt::Key_Return);
            soruAcikKaldi = soru->isVisible();
            // Hayır: the change stays, and so does the finder, closed then.
            for (QPushButton* b : soru->findChildren<QPushButton*>())
                if (b->text() == u"&Hayır"_s)
                    QTimer::singleShot(0, b, [b] { b->click(); });
            QTimer::singleShot(0, ara, [ara] { ara->reject(); });
        });
        zaman += 400;
        gonder(QEvent::KeyPress, Qt::Key_Return); // chooses the first row
    });
    zaman += 10;
    gonder(QEvent::KeyPress, Qt::Key_G, Qt::ControlModifier);
    zaman += 60;
    gonder(QEvent::KeyRelease, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(kutular, QStringList { u"Vantoro Dorvale"_s });
    EXPECT_TRUE(soruAcikKaldi);
    EXPECT_TRUE(uyg->cizelge().degisiklikVar());
    EXPECT_EQ(kutu->displayText(), u"08:30"_s);
    EXPECT_EQ(uyg->baglam().dersListeId, once);
    g.bekci.stop();
    EXPECT_TRUE(g.beklenmeyen.isEmpty()) << g.beklenmeyen.join(u'|').toStdString();
}

// Ctrl+E held down on the real program with the program's own box: the box the key opens
// stands through the key's repeats, with and without Ctrl, and the release; only a fresh
// plain letter answers it.
TEST(ProgramCikisKutusu, AHeldCtrlEDoesNotAnswerTheBoxItOpened)
{
    dorvale::test::GercekKutuluProgram g;
    auto& uyg = g.uyg;
    dorvale::WidgetPrompts* p = g.prompts.get();
    ASSERT_TRUE(uyg->pencere().Form_Initialize({ 1920, 1080 }, true));
    uyg->pencere().Form_Load();
    dorvale::FrmMain& w = uyg->pencere();
    w.show();
    QApplication::setActiveWindow(&w);
    w.tabMenu()->setCurrentIndex(1);
    dorvale::regYaz(dorvale::RegKok::CurrentUser, dorvale::ayarAnahtari(), u"CzlgDlg"_s, u"True"_s);
    QLineEdit* kutu = uyg->cizelge().sayfa()->mskBasla[0];
    kutu->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), kutu);
    kutu->setCursorPosition(0);
    QTest::keyClicks(kutu, u"0830"_s);
    ASSERT_EQ(kutu->displayText(), u"08:30"_s);
    ASSERT_TRUE(uyg->cizelge().degisiklikVar());

    dorvale::FrmMsg& msg = p->msgKutusu();
    QStringList durum;
    QTimer::singleShot(0, [&] {
        const auto bak = [&](const char* ne) {
            if (!msg.isVisible())
                durum << QString::fromLatin1(ne);
        };
        for (int i = 0; i < 3; ++i)
            QTest::simulateEvent(&msg, true, Qt::Key_E, Qt::ControlModifier, u"\x05"_s, true);
        bak("Ctrl+E repeated");
        QTest::simulateEvent(&msg, false, Qt::Key_Control, Qt::ControlModifier, QString(), false);
        for (int i = 0; i < 3; ++i)
            QTest::simulateEvent(&msg, true, Qt::Key_E, Qt::NoModifier, u"e"_s, true);
        bak("E repeated after Ctrl");
        QTest::simulateEvent(&msg, false, Qt::Key_E, Qt::NoModifier, u"e"_s, false);
        bak("E released");
        QTest::keyClick(&msg, Qt::Key_P); // İ&ptal
    });
    QTest::simulateEvent(kutu, true, Qt::Key_E, Qt::ControlModifier, u"\x05"_s, false);
    EXPECT_TRUE(durum.isEmpty()) << durum.join(u'|').toStdString();
    EXPECT_TRUE(msg.lblMsg()->text().startsWith(u"Zaman Çizelgesinde Kaydedilmemiş Değişiklikler Var"_s));
    EXPECT_EQ(msg.donenMsg, 1);
    EXPECT_TRUE(g.cikislar.isEmpty());
    EXPECT_TRUE(uyg->cizelge().degisiklikVar());
    EXPECT_EQ(kutu->displayText(), u"08:30"_s);
    dorvale::Recordset r;
    dorvale::adoBagla(r, u"SELECT count(*) AS n FROM DersBsl WHERE pzt IS NOT NULL"_s);
    EXPECT_EQ(r.field(0, u"n"_s).toInt(), 0); // nothing saved
    g.bekci.stop();
    EXPECT_TRUE(g.beklenmeyen.isEmpty()) << g.beklenmeyen.join(u'|').toStdString();
}

// The session ends (SIGTERM at log-out) while another program holds the database (a backup, a
// database tool): the save of typed settings waits for it within a bound. A holder that keeps
// the file past the bound costs the typed settings, and the next start says so.
class OturumSonuKaydi : public dorvale::test::UygulamaTesti {
protected:
    void SetUp() override
    {
        ortam.sesleriKopyala();
        dorvale::AnaPencereAyarlari a = dorvale::test::testPencereAyarlari(cikislar);
        a.sonKayitBeklemesiMs = 8000;
        uyg = std::make_unique<dorvale::Uygulama>(
            dorvale::UygulamaParcalari { saat, prompts, shell, ses, zilCalar, muzikCalar, onizleme, a, {}, false });
        ASSERT_TRUE(uyg->pencere().Form_Initialize({ 1920, 1080 }, true));
        uyg->pencere().Form_Load();
    }
    QString kurumAdi()
    {
        dorvale::Recordset r;
        dorvale::adoBagla(r, u"select kurumAdi from ayarlar"_s);
        return r.field(0, 0).toString();
    }
};

TEST_F(OturumSonuKaydi, WaitsForAnotherWriterWithinABoundAndSaysWhatItCouldNotSave)
{
    if (QStandardPaths::findExecutable(u"python3"_s).isEmpty())
        GTEST_SKIP() << "python3 is needed to hold the database from another process";
    const struct {
        const char* ad;
        double tutma; // seconds the other program holds the file; 0: until the end of the case
        bool kaydedilir;
    } tablo[] = { { "held longer than a statement waits", 6.5, true }, { "held past the bound", 0, false } };
    for (const auto& d : tablo) {
        SCOPED_TRACE(d.ad);
        auto* ayar = uyg->ayarSayfasi();
        ayar->findChild<QCheckBox*>(u"chkOtoKayit"_s)->setChecked(true);
        const QString ad = QString::fromLatin1(d.ad);
        ayar->findChild<QLineEdit*>(u"txtKurumAdi"_s)->setText(ad);
        dorvale::Database::kapat();

        QProcess tutan;
        tutan.start(u"python3"_s,
            { u"-c"_s,
                u"import sqlite3, sys, time\n"
                "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                "c.execute('BEGIN IMMEDIATE')\n"
                "print('tutuldu', flush=True)\n"
                "time.sleep(float(sys.argv[2]) or 3600)\n"
                "c.execute('COMMIT')\n"_s,
                dorvale::Database::dosyaYolu(), QString::number(d.tutma) });
        ASSERT_TRUE(tutan.waitForReadyRead(10000)) << tutan.readAllStandardError().toStdString();
        ASSERT_EQ(tutan.readAllStandardOutput().trimmed(), "tutuldu");

        uyg->pencere().oturumKapaniyor(); // SIGTERM: the program's own handler
        if (tutan.state() == QProcess::Running) {
            tutan.kill();
            tutan.waitForFinished(5000);
        }
        TearDown();
        prompts.kayitlar.clear();
        SetUp();
        QCoreApplication::processEvents();
        EXPECT_EQ(kurumAdi() == ad, d.kaydedilir);
        const QStringList notlar = prompts.metinler().filter(u"Program en son kapanırken"_s);
        ASSERT_EQ(notlar.size(), d.kaydedilir ? 0 : 1) << prompts.metinler().join(u'|').toStdString();
        if (!d.kaydedilir) {
            EXPECT_TRUE(
                notlar[0].endsWith(u") ayarlarınızı kaydedemedi: o sırada kaydedilmemiş olan ayar değişiklikleri "
                                   u"kaydedilmedi.\r\nAyarlarınızı kontrol edip yeniden kaydediniz."_s))
                << notlar[0].toStdString();
        }
    }
    // Said once.
    TearDown();
    prompts.kayitlar.clear();
    SetUp();
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompts.metinler().filter(u"Program en son kapanırken"_s).isEmpty());
}

} // namespace
