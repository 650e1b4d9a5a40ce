/*
 * Checks the weekly lesson-time report from its plain table up to the window that shows, exports
 * and prints it. The first tests build a table from a small grid and read it back as cells, as
 * HTML turned into plain text, and as an xlsx file opened with the external unzip program. The
 * later ones take the table from the shared state and the timetable grid, then drive the report
 * window with recorded prompts and a fake or scripted file opener. Table columns run from 1 to 14,
 * two per weekday: the odd one holds the start, the even one the end.
 */
#include "cizelgesayfasi.hpp"
#include "desktopshell.hpp"
#include "ekortam.hpp"
#include "fakeshell.hpp"
#include "frmrapor.hpp"
#include "haftalikrapor.hpp"
#include "pencerelerdiger.hpp"
#include "shellfolders.hpp"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>

using namespace Qt::StringLiterals;

namespace dorvale::test {
namespace {

// A grid: lesson 1 of every weekday 08:30-09:10, lesson 2 of Tuesday 09:20-10:00, lesson 2
// of Wednesday closed (11:11-11:59), lesson 16 of Monday 15:00-15:40, the rest empty.
struct Izgara {
    // Indexed [lesson][weekday], both from 1, while acik below is indexed [weekday][lesson].
    // Swapping the two would close lesson 3 of Tuesday instead of lesson 2 of Wednesday.
    HucreTablosu hucreler;
    AcikTablosu acik;
    // Slot 0 stays an empty string, so that lesson r sits at index r up to 20.
    std::array<QString, 21> adlar;
    Izgara()
    {
        // Every cell is filled first, index 0 included, so a cell that no later line sets reads as
        // an empty time and not as a default-built string.
        for (auto& s : hucreler)
            s.fill(SaatMetni::bosHucre());
        for (auto& g : acik)
            g.fill(true);
        for (int d = 1; d <= 7; ++d)
            hucreler[1][static_cast<size_t>(d)] = u"08:30-09:10"_s;
        hucreler[2][2] = u"09:20-10:00"_s;
        hucreler[2][3] = u"11:11-11:59"_s;
        acik[3][2] = false;
        hucreler[16][1] = u"15:00-15:40"_s;
        for (int r = 1; r <= 20; ++r)
            adlar[static_cast<size_t>(r)] = QString::number(r) + u" .Ders"_s;
    }
    HaftalikRapor::Tablo tablo(const QString& kurum = u"Çınar Ortaokulu"_s) const
    {
        HaftalikRapor::Girdi g;
        g.kurumAdi = kurum;
        g.dersAdlari = adlar;
        // Girdi takes the address of the two grids, so this object has to be alive while olustur
        // runs.
        g.hucreler = &hucreler;
        g.acikSaatler = &acik;
        return HaftalikRapor::olustur(g);
    }
};

QString metin(const HaftalikRapor::Tablo& t, int r, int k)
{
    return t.metin[static_cast<size_t>(r)][static_cast<size_t>(k)];
}
bool gorunur(const HaftalikRapor::Tablo& t, int r, int k)
{
    return t.gorunur[static_cast<size_t>(r)][static_cast<size_t>(k)];
}

// Weekday d owns columns 2d-1 and 2d, and the cell numbers run down a column before moving to the
// next. Column 8 is therefore the end half of Thursday (day 4), and its first number is 7 * 20 + 1
// = 141.
TEST(HaftalikRaporTablosu, AltSutunlarGunVeEtiketNumaralari)
{
    // k: weekday and the cell numbers of lessons 1 and 20.
    const struct {
        int k, gun, ilk, son;
    } durumlar[] = { { 1, 1, 1, 20 }, { 2, 1, 21, 40 }, { 3, 2, 41, 60 }, { 8, 4, 141, 160 }, { 13, 7, 241, 260 },
        { 14, 7, 261, 280 } };
    for (const auto& d : durumlar) {
        EXPECT_EQ(HaftalikRapor::gunu(d.k), d.gun) << d.k;
        EXPECT_EQ(HaftalikRapor::etiketNo(1, d.k), d.ilk) << d.k;
        EXPECT_EQ(HaftalikRapor::etiketNo(20, d.k), d.son) << d.k;
    }
}

// Each grid text is split at its dash into two table cells, and visibility is kept apart from the
// text. That split lets the printed page hide a closed hour while the spreadsheet still writes it.
TEST(HaftalikRaporTablosu, HucreYarilariAcikVeKapaliSaatler)
{
    const Izgara iz;
    const auto t = iz.tablo();
    EXPECT_EQ(t.baslik, u"Çınar Ortaokulu"_s);
    EXPECT_EQ(t.dersAdlari[3], u"3 .Ders"_s);
    // Tuesday (k 3 and 4) lesson 2.
    EXPECT_EQ(metin(t, 2, 3), u"09:20"_s);
    EXPECT_EQ(metin(t, 2, 4), u"10:00"_s);
    EXPECT_TRUE(gorunur(t, 2, 3) && gorunur(t, 2, 4));
    // The closed Wednesday hour keeps its times but is not shown.
    EXPECT_EQ(metin(t, 2, 5), u"11:11"_s);
    EXPECT_EQ(metin(t, 2, 6), u"11:59"_s);
    EXPECT_FALSE(gorunur(t, 2, 5) || gorunur(t, 2, 6));
    // An empty cell gives "__:__" for both halves.
    EXPECT_EQ(metin(t, 3, 1), u"__:__"_s);
    EXPECT_EQ(metin(t, 3, 2), u"__:__"_s);
    // Column 14 is the end half of Sunday, the last column.
    EXPECT_EQ(metin(t, 1, 14), u"09:10"_s);
    // The table carries lesson 16 although the spreadsheet stops at lesson 15, so the cut belongs
    // to the export and not to the table.
    EXPECT_EQ(metin(t, 16, 1), u"15:00"_s);
}

TEST(HaftalikRaporBelgesi, BaslikGunlerKapaliSaatBosTarihAltta)
{
    const Izgara iz;
    QTextDocument d;
    // Reading the HTML back through QTextDocument compares what a reader would see, so an
    // unescaped name would show up as lost text.
    d.setHtml(HaftalikRapor::belge(iz.tablo(u"A&B <Lisesi>"_s), QDate(2026, 12, 14)));
    const QString s = d.toPlainText();
    EXPECT_TRUE(s.contains(u"A&B <Lisesi>"_s)); // shown as typed, not taken as markup
    EXPECT_TRUE(s.contains(u"HAFTALIK DERS GİRİŞ ÇIKIŞ SAATLERİ"_s));
    for (const QString& w : { u"Saatler"_s, u"Günler"_s, u"Pazartesi"_s, u"Pazar"_s, u"Giriş"_s, u"Çıkış"_s,
             u"20 .Ders"_s, u"15:00"_s, u"09:20"_s })
        EXPECT_TRUE(s.contains(w)) << w.toStdString();
    // Both halves of the closed hour must be missing here, though the table built from the same
    // grid holds them.
    EXPECT_FALSE(s.contains(u"11:11"_s));
    EXPECT_FALSE(s.contains(u"11:59"_s));
    EXPECT_TRUE(s.contains(u"14.12.2026 tarihinden itibaren geçerlidir"_s));

    // With no institution name the title line is empty.
    QTextDocument bos;
    bos.setHtml(HaftalikRapor::belge(iz.tablo(QString()), QDate(2026, 12, 14)));
    // Trimming drops the blank title line, so the fixed heading has to be the first visible text.
    EXPECT_TRUE(bos.toPlainText().trimmed().startsWith(u"HAFTALIK"_s));
}

// ---- the spreadsheet -------------------------------------------------------------------

// Runs unzip on the file; skips the test where unzip is missing.
QString unzip(const QStringList& argumanlar)
{
    QProcess p;
    p.start(u"unzip"_s, argumanlar);
    // A failed start, a run of more than 20 seconds or a crash gives an empty string; a non-zero
    // exit code alone does not. An empty result would satisfy a "does not contain" check, so such
    // checks need a positive one on the same text beside them.
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

class ExcelAktarimi : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip or a failed assertion in SetUp keeps the test body from running, so the bodies
        // can rely on both unzip and the folder.
        if (QStandardPaths::findExecutable(u"unzip"_s).isEmpty())
            GTEST_SKIP() << "unzip is not installed";
        ASSERT_TRUE(klasor.isValid());
    }
    QString yol() const { return klasor.filePath(u"haftalikders.xlsx"_s); }
    QString paylasilanMetinler() const { return unzip({ u"-p"_s, yol(), u"xl/sharedStrings.xml"_s }); }

    // GoogleTest builds the fixture anew for each test, so each starts with an empty folder, which
    // is removed with the fixture.
    QTemporaryDir klasor;
    Izgara iz;
};

TEST_F(ExcelAktarimi, GecerliDosyaIlkOnBesDersKapaliSaatlerDahil)
{
    QString y, hata;
    ASSERT_TRUE(HaftalikRapor::exceleYaz(iz.tablo(), klasor.path(), &y, &hata)) << hata.toStdString();
    EXPECT_EQ(y, yol());
    QFile f(yol());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A zip archive that has entries starts with these four bytes, and an xlsx file is a zip
    // archive. The length is passed so that the comparison covers exactly four bytes.
    EXPECT_EQ(f.read(4), QByteArray("PK\x03\x04", 4));
    f.close();
    EXPECT_TRUE(unzip({ u"-l"_s, yol() }).contains(u"xl/worksheets/sheet1.xml"_s));
    // The -t option makes unzip check the stored checksum of each entry, so exit status 0 means
    // the whole archive can be read back, not just its listing.
    EXPECT_EQ(QProcess::execute(u"unzip"_s, { u"-tqq"_s, yol() }), 0);

    // The texts are looked up in the shared string table, where this export puts its cell texts;
    // the sheet itself is read further down for cell positions.
    const QString s = paylasilanMetinler();
    for (const QString& w : { u"HAFTALIK DERS GİRİŞ ÇIKIŞ SAATLERİ"_s, u"Saatler"_s, u"Çarşamba"_s, u"Giriş"_s,
             u"Çıkış"_s, u"1 .Ders"_s, u"15 .Ders"_s, u"08:30"_s, u"10:00"_s, u"__:__"_s })
        EXPECT_TRUE(s.contains(w)) << w.toStdString();
    // Closed hours go in with their times; lessons 16 to 20 stay out.
    EXPECT_TRUE(s.contains(u"11:11"_s));
    EXPECT_FALSE(s.contains(u"16 .Ders"_s));
    // In this grid 15:00 occurs in lesson 16 alone, so finding it would mean that a row past 15
    // was written.
    EXPECT_FALSE(s.contains(u"15:00"_s));
    // Row 18 is the last lesson row: lesson 15 in A18.
    const QString sayfa = unzip({ u"-p"_s, yol(), u"xl/worksheets/sheet1.xml"_s });
    EXPECT_TRUE(sayfa.contains(u"r=\"A18\""_s));
    EXPECT_FALSE(sayfa.contains(u"r=\"A19\""_s));
    // Lesson r is on row r + 3, so lesson 1 is on row 4. Column A holds the lesson name and the 14
    // halves fill B to O, which makes O4 the end of lesson 1 on Sunday.
    EXPECT_TRUE(sayfa.contains(u"r=\"O4\""_s));
    // Nothing but the export is left in the folder.
    EXPECT_EQ(QDir(klasor.path()).entryList(QDir::Files | QDir::Hidden), QStringList { u"haftalikders.xlsx"_s });
}

TEST_F(ExcelAktarimi, IkinciAktarimOncekininYerineGecer)
{
    QString hata;
    ASSERT_TRUE(HaftalikRapor::exceleYaz(iz.tablo(), klasor.path(), nullptr, &hata));
    // The table is built again from the changed grid on the next call, so the new time can reach
    // the file only if the second export really replaced the first.
    iz.hucreler[1][1] = u"07:05-07:45"_s;
    ASSERT_TRUE(HaftalikRapor::exceleYaz(iz.tablo(), klasor.path(), nullptr, &hata));
    EXPECT_TRUE(paylasilanMetinler().contains(u"07:05"_s));
    EXPECT_EQ(QDir(klasor.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Goes through three failures in turn: no folder given, a folder that cannot be created, and a
// target name that is already a directory. Each must return false with its own message.
TEST_F(ExcelAktarimi, BasarisizAktarimAciklarVeYarimDosyaBirakmaz)
{
    QString hata;
    EXPECT_FALSE(HaftalikRapor::exceleYaz(iz.tablo(), QString(), nullptr, &hata));
    EXPECT_TRUE(hata.contains(u"Belgelerim klasörü bulunamadı"_s)) << hata.toStdString();
    // A documents folder that cannot be made is named in the message.
    {
        // A plain file named dosya stands where a parent directory would be needed, so
        // dosya/Belgeler cannot be created whatever the user's rights are.
        QFile dosya(klasor.filePath(u"dosya"_s));
        ASSERT_TRUE(dosya.open(QIODevice::WriteOnly));
    }
    const QString olmayan = klasor.filePath(u"dosya/Belgeler"_s);
    hata.clear();
    EXPECT_FALSE(HaftalikRapor::exceleYaz(iz.tablo(), olmayan, nullptr, &hata));
    EXPECT_TRUE(hata.contains(QDir::toNativeSeparators(olmayan))) << hata.toStdString();
    // The blocking file has to go before the last case, whose closing check expects no plain file
    // in the folder.
    ASSERT_TRUE(QFile::remove(klasor.filePath(u"dosya"_s)));

    // The target name is taken by a folder: the new file cannot take its place.
    ASSERT_TRUE(QDir(klasor.path()).mkdir(u"haftalikders.xlsx"_s));
    hata.clear();
    EXPECT_FALSE(HaftalikRapor::exceleYaz(iz.tablo(), klasor.path(), nullptr, &hata));
    EXPECT_TRUE(hata.startsWith(u"Excel dosyası kaydedilemedi"_s)) << hata.toStdString();
    // The reason in the words of the program's boxes, not the system's English.
    EXPECT_TRUE(hata.endsWith(u"Bu adı taşıyan bir klasör var; dosya onun yerine kaydedilemez."_s))
        << hata.toStdString();
    // The listing asks for files and hidden files, not directories, so the directory that blocks
    // the name does not count, but a leftover temporary file would.
    EXPECT_TRUE(QDir(klasor.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// ---- the window and its opener ---------------------------------------------------------

class RaporPenceresi : public EkTest {
protected:
    // Sets up the same kind of grid through the real timetable object. hucreYaz takes lesson then
    // weekday, while acikSaatler is indexed weekday then lesson, so both of the last lines concern
    // lesson 2 of Wednesday.
    RaporPenceresi()
    {
        baglam->ayar.kurumAdi = u"Çınar Ortaokulu"_s;
        for (int d = 1; d <= 7; ++d)
            cizelge->hucreYaz(1, d, u"08:30-09:10"_s);
        cizelge->hucreYaz(2, 3, u"11:11-11:59"_s);
        baglam->acikSaatler[3][2] = false;
    }
    // Records the paths it is asked to open in acilanlar; sonuc is the answer a test wants it to
    // give.
    FakeShell shell;
};

TEST_F(RaporPenceresi, TabloIzgaradanVeAcikSaatlerdenAlinir)
{
    const auto t = PencerelerDiger::raporTablosu(*baglam, *cizelge);
    EXPECT_EQ(t.baslik, u"Çınar Ortaokulu"_s);
    EXPECT_EQ(t.dersAdlari[1], u"1 .Ders"_s);
    EXPECT_EQ(t.dersAdlari[20], u"20 .Ders"_s);
    EXPECT_EQ(metin(t, 1, 13), u"08:30"_s);
    EXPECT_EQ(metin(t, 2, 5), u"11:11"_s);
    EXPECT_FALSE(gorunur(t, 2, 5));
    EXPECT_EQ(metin(t, 5, 2), u"__:__"_s);
}

TEST_F(RaporPenceresi, IkinciAcilisYalnizcaOneGetirirYenidenDoldurmaz)
{
    PencerelerDiger p(*baglam, prompts, saat, &shell, *cizelge);
    p.raporAc();
    FrmRapor* ilk = p.rapor();
    ASSERT_NE(ilk, nullptr);
    EXPECT_EQ(ilk->windowTitle(), u"Baskı Önizleme"_s);
    EXPECT_TRUE(ilk->rapor().toPlainText().contains(u"Çınar Ortaokulu"_s));
    // Changes the grid between the two openings: the second call must return the same window with
    // its old contents, so 07:00 may not appear in it.
    cizelge->hucreYaz(1, 1, u"07:00-07:40"_s);
    p.raporAc();
    EXPECT_EQ(p.rapor(), ilk);
    EXPECT_FALSE(ilk->rapor().toPlainText().contains(u"07:00"_s));
    EXPECT_EQ(metin(ilk->tablo(), 1, 1), u"08:30"_s);
}

TEST_F(RaporPenceresi, ExceleGonderBelgelereYazarVeAcarKlasorYoksaHata)
{
    const QString belgeler = ShellFolders::personal();
    ASSERT_FALSE(belgeler.isEmpty());
    QDir().mkpath(belgeler);
    FrmRapor frm(PencerelerDiger::raporTablosu(*baglam, *cizelge), saat.now().date(), prompts, &shell);
    frm.bar_ButtonClick(u"excel"_s);
    const QString hedef = QDir(belgeler).filePath(u"haftalikders.xlsx"_s);
    EXPECT_TRUE(QFile::exists(hedef));
    EXPECT_EQ(shell.acilanlar, QStringList { hedef });
    // When the file opens, the opened file is the only feedback and no message is recorded.
    EXPECT_TRUE(prompts.kayitlar.isEmpty());

    // No program opens it: the user is told where it is.
    shell.sonuc = false;
    // The result tells whether the file was written, not whether a program opened it, so it stays
    // true while the message names the path.
    EXPECT_TRUE(frm.exceleGonder());
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_TRUE(prompts.kayitlar[0].metin.contains(hedef));

    // No documents folder yet: it is made and the file written whole.
    QDir(belgeler).removeRecursively();
    // The recorded paths are cleared so that the later comparison sees this export alone.
    shell.acilanlar.clear();
    shell.sonuc = true;
    EXPECT_TRUE(frm.exceleGonder());
    // Still the one message from the refused opening; creating the folder adds none.
    EXPECT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_TRUE(QFile::exists(hedef));
    EXPECT_EQ(shell.acilanlar, QStringList { hedef });
    EXPECT_EQ(QDir(belgeler).entryList(QDir::Files | QDir::Hidden), QStringList { u"haftalikders.xlsx"_s });
}

// With the desktop's real opener: where it finds no program for the file (its exit status),
// the user is told where the file is.
TEST_F(RaporPenceresi, AcicininCikisDurumuDosyaninYeriniSoyletir)
{
    QTemporaryDir dir;
    const QString acici = dir.filePath(u"acamaz.sh"_s);
    {
        QFile f(acici);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexit 3\n");
        // The script is closed before it is used, because Linux refuses to execute a file that is
        // still open for writing.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    DesktopShell kabuk;
    kabuk.acmaProgrami = acici;
    QDir().mkpath(ShellFolders::personal());
    const QString hedef = QDir(ShellFolders::personal()).filePath(u"haftalikders.xlsx"_s);
    {
        // The inner scope destroys the window while the opener's exit status may still be on its
        // way, so the answer must not depend on the window being alive.
        FrmRapor frm(PencerelerDiger::raporTablosu(*baglam, *cizelge), saat.now().date(), prompts, &kabuk);
        EXPECT_TRUE(frm.exceleGonder());
    }
    // The answer comes once the opener has ended, after the window went.
    const QDeadlineTimer son(10000);
    // The exit status arrives through the event loop, so events must be processed while waiting.
    // The ten-second limit turns a missing answer into a failed assertion instead of a hang.
    while (prompts.kayitlar.isEmpty() && !son.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(prompts.kayitlar[0].metin, u"Haftalık ders saatleri kaydedildi:\n"_s + QDir::toNativeSeparators(hedef));
    EXPECT_TRUE(QFile::exists(hedef));
}

TEST_F(RaporPenceresi, DolarkenIlerlemeGosterilirSonraGizlenir)
{
    PencerelerDiger p(*baglam, prompts, saat, &shell, *cizelge);
    QProgressBar* bar = cizelge->sayfa()->barLoad;
    QStringList metinler;
    int gorunurken = 0;
    // The text is read at the moment the value changes, so it must already be set by then.
    // isHidden is used because it reports an explicit hide even when the page's window was never
    // shown.
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int) {
        metinler << bar->format();
        gorunurken += cizelge->sayfa()->cerLoad->isHidden() ? 0 : 1;
    });
    p.raporAc();
    ASSERT_NE(p.rapor(), nullptr);
    EXPECT_TRUE(cizelge->sayfa()->cerLoad->isHidden());
    // 20 lessons times 14 half-day columns give 280 steps.
    EXPECT_EQ(bar->maximum(), 280);
    EXPECT_EQ(bar->value(), 280);
    // Guards the indexes below, which count back from the end so that any extra change before the
    // filling starts does not shift them.
    ASSERT_GE(metinler.size(), 280);
    EXPECT_EQ(gorunurken, metinler.size());
    const QString onEk = u"Rapor Hazırlanıyor.Lütfen bekleyiniz(%"_s;
    EXPECT_EQ(metinler[metinler.size() - 280], onEk + u"0)"_s); // 100 / 280 is below 1
    // Index size - 280 is step 1, so size - 271 is step 10: 100 * 10 / 280 is 3.57, cut to 3.
    EXPECT_EQ(metinler[metinler.size() - 271], onEk + u"3)"_s); // after the tenth cell
    EXPECT_EQ(metinler.last(), onEk + u"100)"_s);
}

TEST_F(RaporPenceresi, YazdirmaHatasiUygulamaBasligiyla)
{
    FrmRapor frm(PencerelerDiger::raporTablosu(*baglam, *cizelge), saat.now().date(), prompts, &shell);
    QTemporaryDir gecici;
    frm.yazici().setOutputFormat(QPrinter::PdfFormat);
    // The parent folders do not exist, so the PDF cannot be opened for writing. This makes
    // printing fail without depending on the printers of the machine.
    frm.yazici().setOutputFileName(gecici.filePath(u"yok/yok/rapor.pdf"_s));
    frm.yaziciyaGonder();
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(prompts.kayitlar[0].metin,
        u"Varsayılan Yazıcınız Ayarlı Değil. Lütfen Denetim Masasından Varsayılan yazıcınızı ayarlayınız"_s);
    EXPECT_EQ(prompts.kayitlar[0].icon, Prompts::Icon::Critical);
    EXPECT_EQ(prompts.kayitlar[0].baslik, u"Dorvale"_s);
}

} // namespace
} // namespace dorvale::test
