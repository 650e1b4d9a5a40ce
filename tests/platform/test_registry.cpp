// The per-user settings file: a file that cannot be read is named at start-up; a value that
// does not reach the file is reported to the program, which says so.
#include "registry.hpp"
#include "testortami.hpp"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using dorvale::Registry;

namespace {

class RegistryTest : public dorvale::test::OrtamliTest {
protected:
    ~RegistryTest() override { Registry::setYazmaHatasiBildirimi({}); }
};

TEST_F(RegistryTest, AWriteThatDoesNotReachTheFileIsReported)
{
    QStringList bildirilen;
    Registry::setYazmaHatasiBildirimi([&](const QString& dosya) { bildirilen << dosya; });
    Registry r;
    r.writeText(u"Vantoro\\Dorvale"_s, u"Hide"_s, u"Yes"_s);
    EXPECT_TRUE(bildirilen.isEmpty());
    EXPECT_EQ(r.readText(u"Vantoro\\Dorvale"_s, u"Hide"_s), u"Yes"_s);

    // The folder of the file turns into a file: nothing below it can be written.
    const QString klasor = QFileInfo(r.file()).absolutePath();
    ASSERT_TRUE(QDir(klasor).removeRecursively());
    {
        QFile f(klasor);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    r.writeDword(u"Vantoro\\Dorvale\\Settings"_s, u"AutoStart"_s, 1);
    r.writeText(u"Vantoro\\Dorvale"_s, u"Hide"_s, u"No"_s);
    EXPECT_EQ(bildirilen, QStringList({ r.file(), r.file() }));
}

TEST_F(RegistryTest, ASettingsFileThatCannotBeReadIsNamed)
{
    Registry r;
    EXPECT_TRUE(r.okumaSorunu().isEmpty()); // missing: a new user, nothing to say
    r.writeText(u"Vantoro\\Dorvale"_s, u"Hide"_s, u"Yes"_s);
    EXPECT_TRUE(r.okumaSorunu().isEmpty());
    ASSERT_TRUE(QFile::remove(r.file()));
    QDir().mkpath(r.file()); // something that is not a file stands in its place
    EXPECT_TRUE(r.okumaSorunu().contains(QDir::toNativeSeparators(r.file()))) << r.okumaSorunu().toStdString();
    EXPECT_EQ(r.readText(u"Vantoro\\Dorvale"_s, u"Hide"_s), QString());
}

} // namespace
