// The about box's two buttons that its design keeps hidden: "Önceki Sürüme Geri Dön" and
// "Sistem Bilgisi...".
#include "baglam.hpp"
#include "fakeprompts.hpp"
#include "fakeshell.hpp"
#include "hakkinda.hpp"
#include "programfolder.hpp"
#include "testortami.hpp"

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

class HakkindaTest : public test::OrtamliTest {
protected:
    static void yaz(const QString& ad, const QByteArray& veri)
    {
        QFile f(programKlasoru() + u'/' + ad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(veri);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    static QByteArray oku(const QString& ad)
    {
        QFile f(programKlasoru() + u'/' + ad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    Baglam baglam;
    test::FakePrompts prompts;
    test::FakeShell shell;
};

TEST_F(HakkindaTest, HiddenButtonsStayHidden)
{
    Hakkinda h(baglam, prompts, shell, [] {});
    h.show();
    QCoreApplication::processEvents();
    auto* geri = h.findChild<QPushButton*>(u"cmdGeri"_s);
    auto* bilgi = h.findChild<QPushButton*>(u"Command2"_s);
    ASSERT_TRUE(geri && bilgi);
    EXPECT_EQ(geri->text(), u"Önceki Sürüme Geri Dön"_s);
    EXPECT_EQ(bilgi->text(), u"Sistem Bilgisi..."_s);
    EXPECT_FALSE(geri->isVisible());
    EXPECT_FALSE(bilgi->isVisible());
    EXPECT_TRUE(geri->font().bold());
}

// No system information program is named on this PC: the button's one message, nothing started.
TEST_F(HakkindaTest, SystemInformationSaysItIsUnavailable)
{
    Hakkinda h(baglam, prompts, shell, [] {});
    h.Command2_Click();
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(prompts.kayitlar[0].metin, u"System Information Is Unavailable At This Time"_s);
    EXPECT_EQ(prompts.kayitlar[0].icon, Prompts::Icon::None);
    EXPECT_TRUE(prompts.kayitlar[0].baslik.isEmpty()) << "the application's title";
    EXPECT_TRUE(shell.baslatilanlar.isEmpty());
    QString deger = u"önceki"_s;
    EXPECT_FALSE(
        Hakkinda::GetKeyValue(RegKok::LocalMachine, u"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"_s, u"PATH"_s, deger));
    EXPECT_TRUE(deger.isEmpty());
}

// The previous version takes the program file's place, still a program; without one, or
// without a program file to replace, nothing changes and nothing is said.
TEST_F(HakkindaTest, PreviousVersionReplacesTheProgramFile)
{
    Hakkinda h(baglam, prompts, shell, [] {});
    yaz(u"Dorvale"_s, "yeni");
    h.cmdGeri_Click();
    EXPECT_EQ(oku(u"Dorvale"_s), "yeni") << "no previous version";

    yaz(u"Dorvale_eski"_s, "eski");
    h.cmdGeri_Click();
    EXPECT_EQ(oku(u"Dorvale"_s), "eski");
    EXPECT_TRUE(QFile::permissions(programKlasoru() + u"/Dorvale"_s) & QFile::ExeOwner);
    EXPECT_EQ(oku(u"Dorvale_eski"_s), "eski");
    EXPECT_TRUE(prompts.kayitlar.isEmpty());
}

} // namespace
