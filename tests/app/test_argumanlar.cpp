// The built programs as a session without a display starts them, with and without Qt's own
// command-line options: no option acts, and each program ends with one Turkish line and 1.
#include "testortami.hpp"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(Argumanlar, WithoutADisplayEachProgramSaysSoInOneLineAndEndsWithOne)
{
    dorvale::test::TestOrtami ortam;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& ad : { u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s, u"XDG_SESSION_TYPE"_s })
        env.remove(ad);
    if (!env.contains(u"ASAN_OPTIONS"_s))
        env.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
    const QList<QStringList> secenekler = {
        {},
        { u"-platform"_s, u"offscreen"_s }, // would start without a display
        { u"--platform"_s, u"x"_s }, // would abort
        { u"-reverse"_s },
    };
    for (const QString& program : { u"Dorvale"_s, u"Tivrel"_s }) {
        const QString yol = QStringLiteral(DORVALE_APP_DIR) + u'/' + program;
        ASSERT_TRUE(QFile::exists(yol)) << "build the programs first";
        for (const QStringList& s : secenekler) {
            SCOPED_TRACE((program + u' ' + s.join(u' ')).toStdString());
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(yol, s);
            ASSERT_TRUE(p.waitForStarted(10000));
            if (!p.waitForFinished(20000)) {
                p.kill();
                p.waitForFinished(5000);
                ADD_FAILURE() << "still running without a display";
                continue;
            }
            const QString hatalar = QString::fromUtf8(p.readAllStandardError());
            EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << hatalar.toStdString();
            EXPECT_EQ(p.exitCode(), 1) << hatalar.toStdString();
            EXPECT_EQ(hatalar.trimmed().split(u'\n').size(), 1) << hatalar.toStdString();
            EXPECT_TRUE(hatalar.contains(u"Ekran açılamadı"_s)) << hatalar.toStdString();
        }
    }
}

} // namespace
