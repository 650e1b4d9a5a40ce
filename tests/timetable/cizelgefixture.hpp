/*
 * Sets up the timetable page without the rest of the program: a fresh database from the base
 * class, a context, and fakes for prompts, bell service and clock. A test can add lists,
 * distribute a standard week, and call `yeniCizelge` to build the page again over the same
 * database.
 */
#pragma once

#include "baglam.hpp"
#include "cizelge.hpp"
#include "cizelgesayfasi.hpp"
#include "database.hpp"
#include "fakeclock.hpp"
#include "fakeprompts.hpp"
#include "kayit.hpp"
#include "servisler.hpp"
#include "testortami.hpp"
#include "vttesti.hpp"

#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <memory>
#include <ostream>

namespace dorvale::test {

// Counts the rebuilds of today's bell list.
class SayanZil final : public ZilServisi {
public:
    int uyariSayisi = 0;
    void uyari() override { ++uyariSayisi; }
};

// The timetable page over a fresh database, with scripted answers.
class CizelgeTesti : public VtTesti {
protected:
    CizelgeTesti() { yeniCizelge(); }

    void yeniCizelge()
    {
        // The page holds on to the context it was given, so it goes before the context is
        // replaced.
        cizelge.reset();
        baglam = std::make_unique<Baglam>();
        cizelge = std::make_unique<Cizelge>(*baglam, prompts, zil, saat);
        cizelge->cizelgeHazirla();
    }

    CizelgeSayfasi& s() { return *cizelge->sayfa(); }

    qint16 zaman_tablosu_ekle(const QString& ad)
    {
        calistir(QStringLiteral("INSERT INTO listeler (listeAdi, aciklama, listeTipi, silindi) VALUES (?, '', 1, 0)"),
            { ad });
        // Takes the highest ID as that of the row just inserted.
        return static_cast<qint16>(deger(QStringLiteral("SELECT max(ID) FROM listeler")).toInt());
    }

    // Monday to Friday from 08:30, 40-minute lessons, 10-minute breaks.
    void haftaIciDagit()
    {
        baglam->ayar.txtDefDers[0] = QStringLiteral("40");
        baglam->ayar.txtDefSure[0] = QStringLiteral("10");
        for (int i = 0; i < 5; ++i)
            s().mskBasla[i]->setText(QStringLiteral("08:30"));
        // Written before the click, so that the handler finds it.
        regYazCzlg();
        cizelge->btnDagit_Click();
    }
    static void regYazCzlg()
    {
        regYaz(RegKok::CurrentUser, ayarAnahtari(), QStringLiteral("CzlgDlg"), QStringLiteral("True"));
    }

    FakePrompts prompts;
    SayanZil zil;
    FakeClock saat;
    std::unique_ptr<Baglam> baglam;
    // Declared last and so destroyed first, while the objects passed to it still live.
    std::unique_ptr<Cizelge> cizelge;
};

} // namespace dorvale::test
