// Whose fault a media player's failure is: the file's, the sound output's, not known yet, or an
// output that went away under a sound that waits for it.
#include "hatasahibi.hpp"

#include <gtest/gtest.h>

using dorvale::HataDurumu;
using dorvale::HataSahibi;

TEST(HataSahibi, TabloIleKarar)
{
    struct Durum {
        const char* ne;
        HataDurumu d;
        HataSahibi beklenen;
    } durumlar[] = {
        { "a loaded file that fails", { false, false, false, false, false }, HataSahibi::Dosya },
        { "a playing file, looked at once, nothing else known", { true, false, false, false, true },
            HataSahibi::Dosya },
        { "a playing file, first failure", { true, false, false, false, false }, HataSahibi::Bak },
        { "server gone under a playing sound", { true, false, true, false, false }, HataSahibi::CikisiBekle },
        { "server gone, found when looked again", { true, false, true, false, true }, HataSahibi::CikisiBekle },
        { "server gone under a loaded sound", { false, false, true, false, false }, HataSahibi::Cikis },
        { "a pipeline of the output before, loaded", { false, true, false, false, false }, HataSahibi::Cikis },
        { "a pipeline of the output before, playing", { true, true, false, false, false }, HataSahibi::Cikis },
        { "its prepared stream failed before", { true, false, false, true, false }, HataSahibi::Cikis },
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ne);
        EXPECT_EQ(dorvale::hataninSahibi(d.d), d.beklenen);
    }
}
