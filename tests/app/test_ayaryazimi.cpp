// The start of the whole program and the per-user settings file: however many values the
// start reads and stores, the file is replaced once (twice at a version's first start, whose
// release notes wait for the user between) — each write replaces the whole file, which may
// be large — and a start that changes nothing does not replace it at all.
#include "kayit.hpp"
#include "registry.hpp"
#include "uygulamatesti.hpp"

#include <QDir>
#include <QFileInfo>

#include <sys/inotify.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

// How often the file was put in place (made, or a new one renamed onto it) while `is` ran.
int yazimSayisi(const QString& dosya, const std::function<void()>& is)
{
    QDir().mkpath(QFileInfo(dosya).absolutePath());
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return -1;
    ::inotify_add_watch(fd, QFile::encodeName(QFileInfo(dosya).absolutePath()).constData(),
        IN_MOVED_TO | IN_CREATE); // a write renames a new file onto it, or makes it
    is();
    int n = 0;
    alignas(inotify_event) char tampon[65536];
    for (ssize_t boy; (boy = ::read(fd, tampon, sizeof tampon)) > 0;)
        for (char* p = tampon; p < tampon + boy;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            if (e->len > 0 && QFile::decodeName(e->name) == QFileInfo(dosya).fileName())
                ++n;
            p += sizeof(inotify_event) + e->len;
        }
    ::close(fd);
    return n;
}

class AyarYazimiTest : public test::UygulamaTesti {
protected:
    void SetUp() override { } // each test starts the program itself
    void baslat() { test::UygulamaTesti::SetUp(); }
};

TEST_F(AyarYazimiTest, TheStartReplacesTheSettingsFileOnceNotOncePerValue)
{
    const QString ini = Registry().file();
    // The first start stores the default of every option, and its first-start values: once
    // before the release notes of the new version wait for the user, once at its end.
    EXPECT_EQ(yazimSayisi(ini, [this] { baslat(); }), 2);
    ASSERT_TRUE(uyg->pencere().baslangicTamam());
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayarAnahtari(), u"FirstStart"_s), 1);
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayarAnahtari(), u"AutoAdd"_s), 1);
    EXPECT_FALSE(regOku(RegKok::CurrentUser, ayarAnahtari(), u"AppPath"_s).isEmpty());
    TearDown();

    // A later start finds them all there.
    EXPECT_EQ(yazimSayisi(ini, [this] { baslat(); }), 0);
    ASSERT_TRUE(uyg->pencere().baslangicTamam());

    // After the start, a change is written at once, as always.
    EXPECT_EQ(yazimSayisi(ini, [] { regDwordYaz(RegKok::CurrentUser, ayarAnahtari(), u"ShutDown"_s, 1); }), 1);
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayarAnahtari(), u"ShutDown"_s), 1);
}

} // namespace
