// F1 and the help buttons open the shipped help pages at their context, through the real
// desktop shell: what the desktop's opener is given must lead to the context's anchor.
#include "desktopshell.hpp"
#include "programfolder.hpp"
#include "testortami.hpp"
#include "yardim.hpp"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

// The fixture runs showHelp() through a real DesktopShell whose opener is replaced by a small
// shell script. The script stores the address it receives in a marker file, and acilan() reads it
// back for the test to compare.
class YardimTest : public test::OrtamliTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(programKlasoru() + u"/help"_s));
        ASSERT_TRUE(QFile::copy(QStringLiteral(DORVALE_SOURCE_DIR) + u"/resources/help/index.html"_s,
            programKlasoru() + u"/help/index.html"_s));
        // A recorder stands in for the desktop's opener.
        isaret_ = ortam.kok() + u"/acilan"_s;
        const QString betik = ortam.kok() + u"/ac.sh"_s;
        QFile f(betik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes to a ".tmp" name and then renames it, so the marker appears only once
        // its content is complete. acilan() takes the marker's mere existence as the sign that the
        // address can be read.
        f.write(("#!/bin/sh\nprintf '%s' \"$1\" > \"" + isaret_.toUtf8() + ".tmp\"\nmv \"" + isaret_.toUtf8()
            + ".tmp\" \"" + isaret_.toUtf8() + "\"\n"));
        // close() flushes the buffered text, so the script is whole before anything runs it.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        kabuk.acmaProgrami = betik;
    }

    // The address the opener was given.
    QString acilan()
    {
        // Waits up to ten seconds while events keep running. After a time-out the open below fails
        // and the empty result fails the caller's isLocalFile() check.
        const QDeadlineTimer son(10000);
        while (!QFile::exists(isaret_) && !son.hasExpired())
            QTest::qWait(10);
        QFile f(isaret_);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QString adres = QString::fromUtf8(f.readAll());
        f.close();
        // Without the removal, the next context in the loop would read this address again instead
        // of waiting for its own.
        QFile::remove(isaret_);
        return adres;
    }

    DesktopShell kabuk;
    QString isaret_;
};

TEST_F(YardimTest, TheOpenerIsLedToTheAnchorOfTheContext)
{
    QFile yardim(programKlasoru() + u"/help/index.html"_s);
    ASSERT_TRUE(yardim.open(QIODevice::ReadOnly));
    const QString yardimMetni = QString::fromUtf8(yardim.readAll());

    for (const int baglam : { AnaPencereYardimi, SihirbazYardimi, TenefusYardimi }) {
        ASSERT_TRUE(showHelp(kabuk, baglam));
        const QUrl verilen(acilan());
        ASSERT_TRUE(verilen.isLocalFile()) << verilen.toString().toStdString();
        QFile sayfa(verilen.toLocalFile());
        ASSERT_TRUE(sayfa.open(QIODevice::ReadOnly)) << verilen.toString().toStdString();
        const QString icerik = QString::fromUtf8(sayfa.readAll());
        QUrl hedef = QUrl::fromLocalFile(programKlasoru() + u"/help/index.html"_s);
        hedef.setFragment(QString::number(baglam));
        // The closing quote is part of the search, so a fragment 1 could not pass for 10.
        EXPECT_TRUE(icerik.contains(u"url="_s + hedef.toString(QUrl::FullyEncoded).toHtmlEscaped() + u'"'))
            << icerik.toStdString();
        // The anchor exists in the shipped pages.
        EXPECT_TRUE(yardimMetni.contains(u"id=\""_s + QString::number(baglam) + u'"')) << baglam;
    }
}

TEST_F(YardimTest, MissingHelpPagesOpenNothing)
{
    ASSERT_TRUE(QFile::remove(programKlasoru() + u"/help/index.html"_s));
    EXPECT_FALSE(showHelp(kabuk, AnaPencereYardimi));
    // Time for a wrongly started opener to leave its marker.
    QTest::qWait(50);
    EXPECT_FALSE(QFile::exists(isaret_));
}

} // namespace
