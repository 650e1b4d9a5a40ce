// The launcher as a process: it asks for a hidden start and starts the main program from
// its own folder.
#include "registry.hpp"
#include "testortami.hpp"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test gets a copy of the launcher in klasor, where the test decides whether a main program
// stands beside it.
class BaslaticiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        klasor = ortam.kok() + u"/kur"_s;
        baska = ortam.kok() + u"/baska"_s;
        isaret = ortam.kok() + u"/isaret"_s;
        ASSERT_TRUE(QDir().mkpath(klasor));
        ASSERT_TRUE(QDir().mkpath(baska));
        const QString kaynak = QStringLiteral(DORVALE_APP_DIR) + u"/start"_s;
        ASSERT_TRUE(QFile::exists(kaynak)) << "build the start target first";
        ASSERT_TRUE(QFile::copy(kaynak, klasor + u"/start"_s));
    }

    // A main program that notes how it was started: its path, its argument count, its folder.
    void anaProgramYaz()
    {
        QFile f(klasor + u"/Dorvale"_s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes to a .tmp file and renames it at the end, so isaret appears only when
        // complete. Written directly, it could be read by the waiting test with one or two of its
        // three lines.
        f.write((u"#!/bin/sh\n{ echo \"$0\"; echo \"$#\"; pwd; } > \""_s + isaret + u".tmp\"\nmv \""_s + isaret
            + u".tmp\" \""_s + isaret + u"\"\n"_s)
                    .toUtf8());
        f.close();
        // Without the execute right the script could not be started as a program.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Runs the launcher from another current folder with the test's own config folder.
    int calistir()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child writes its settings under the test's config folder, not the user's, and a
        // DORVALE_HOME set in the calling shell does not reach it.
        env.insert(u"XDG_CONFIG_HOME"_s, ortam.configKlasoru());
        env.remove(u"DORVALE_HOME"_s);
        p.setProcessEnvironment(env);
        // Differs from klasor on purpose: if the launcher passed on its current folder, the
        // script's pwd would show baska.
        p.setWorkingDirectory(baska);
        p.start(klasor + u"/start"_s, {});
        // -1 stands for a launcher that did not start, crashed or ran longer than 20 seconds;
        // exitCode() has a meaning only after a normal exit.
        if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit)
            return -1;
        return p.exitCode();
    }

    QString gizle() const
    {
        return dorvale::Registry(ortam.configKlasoru() + u"/Vantoro/Dorvale.ini"_s)
            .readText(u"Vantoro\\Dorvale"_s, u"Hide"_s);
    }

    dorvale::test::TestOrtami ortam { false };
    QString klasor, baska, isaret;
};

TEST_F(BaslaticiTest, AsksForAHiddenStartAndStartsTheMainProgramFromItsOwnFolder)
{
    anaProgramYaz();
    // Starts from "No", so the "Yes" read below can only have been written during the run.
    dorvale::Registry(ortam.configKlasoru() + u"/Vantoro/Dorvale.ini"_s)
        .writeText(u"Vantoro\\Dorvale"_s, u"Hide"_s, u"No"_s);
    EXPECT_EQ(calistir(), 0);
    EXPECT_EQ(gizle(), u"Yes"_s);
    // The launcher's exit does not tell that the script has finished, so the marker is awaited for
    // up to 10 seconds.
    const QDeadlineTimer son(10000);
    while (!QFile::exists(isaret) && !son.hasExpired())
        QTest::qWait(10);
    QFile f(isaret);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the main program was not started";
    const QStringList satirlar = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(satirlar.size(), 3);
    // Canonical paths, since a symbolic link in the temporary path would make equal places differ
    // as text.
    EXPECT_EQ(QFileInfo(satirlar[0]).canonicalFilePath(), QFileInfo(klasor + u"/Dorvale"_s).canonicalFilePath());
    EXPECT_EQ(satirlar[1], u"0"_s); // no arguments
    EXPECT_EQ(QFileInfo(satirlar[2]).canonicalFilePath(), QFileInfo(klasor).canonicalFilePath());
}

TEST_F(BaslaticiTest, MissingMainProgramIsIgnored)
{
    // Exit code 0 here too: a missing main program is not reported as a failure.
    EXPECT_EQ(calistir(), 0);
    EXPECT_EQ(gizle(), u"Yes"_s); // kept for the main program's next start
    EXPECT_FALSE(QFile::exists(isaret));
}

} // namespace
