#pragma once

#include "baglam.hpp"
#include "cizelge.hpp"
#include "cizelgesayfasi.hpp"
#include "database.hpp"
#include "fakeclock.hpp"
#include "fakeprompts.hpp"
#include "servisler.hpp"
#include "testortami.hpp"
#include "vttesti.hpp"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <memory>
#include <ostream>

namespace dorvale::test {

// Counts the rebuilds of today's bell list.
class ZilSayaci final : public ZilServisi {
public:
    int uyariSayisi = 0;
    void uyari() override { ++uyariSayisi; }
};

// A fresh database, scripted answers, a stopped clock and the timetable page.
class EkTest : public VtTesti {
protected:
    EkTest()
    {
        baglam = std::make_unique<Baglam>();
        cizelge = std::make_unique<Cizelge>(*baglam, prompts, zil, saat);
        cizelge->cizelgeHazirla();
    }

    // A bell row; returns its ID.
    static qint64 zilSatiri(int listeId, int gun, const QString& saat, int tip, bool acik, bool silindi = false)
    {
        calistir(QStringLiteral("INSERT INTO DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik, silindi) "
                                "VALUES (?, ?, 0, ?, ?, ?, ?)"),
            { listeId, gun, saat, tip, acik ? 1 : 0, silindi ? 1 : 0 });
        return deger(QStringLiteral("SELECT max(ID) FROM DersCzlg")).toLongLong();
    }

    FakePrompts prompts;
    ZilSayaci zil;
    FakeClock saat;
    std::unique_ptr<Baglam> baglam;
    std::unique_ptr<Cizelge> cizelge;
};

} // namespace dorvale::test
