#pragma once

#include "baglam.hpp"
#include "database.hpp"
#include "fakeprompts.hpp"
#include "tenefuslistesi.hpp"
#include "testortami.hpp"
#include "vttesti.hpp"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <ostream>

namespace dorvale::test {

// A fresh database, the shared state and scripted answers, with small helpers to put
// lists into the database and read them back.
class ListeTesti : public VtTesti {
protected:
    static int sayi(const QString& sql, const QVariantList& p = {}) { return deger(sql, p).toInt(); }

    static qint16 listeEkle(const QString& ad, int tip, const QString& aciklama = {})
    {
        calistir(QStringLiteral("INSERT INTO listeler (listeAdi, aciklama, listeTipi, silindi) VALUES (?, ?, ?, 0)"),
            { ad, aciklama, tip });
        return static_cast<qint16>(sayi(QStringLiteral("SELECT max(ID) FROM listeler")));
    }
    // A break-length list of `satir` rows; break k on weekday d holds taban + d * 100 + k
    // (kept below 256 by the callers).
    static qint16 tenefusListesiEkle(const QString& ad, int taban, int satir = TenefusListesi::kTenefusSayisi)
    {
        const qint16 id = listeEkle(ad, tenefusListesi);
        for (int k = 0; k < satir; ++k) {
            QVariantList p { id, k };
            for (int d = 0; d < 7; ++d)
                p << (taban + d * 10 + k);
            calistir(QStringLiteral("INSERT INTO tenefus (listeId, tnfsKodu, pzt, sal, car, per, cum, cmt, paz) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                p);
        }
        return id;
    }
    static QVariant tenefusayarId() { return deger(QStringLiteral("SELECT tenefusayarId FROM ayarlar ORDER BY id")); }
    static QVariant dersayarId() { return deger(QStringLiteral("SELECT dersayarId FROM ayarlar ORDER BY id")); }
    static void ayarSatiri(const QVariant& ders, const QVariant& tenefus)
    {
        calistir(QStringLiteral("INSERT INTO ayarlar (dersayarId, tenefusayarId) VALUES (?, ?)"), { ders, tenefus });
    }
    // Row i of a list as its seven minutes, in ID order.
    static QList<QVariantList> tenefusSatirlari(qint16 id)
    {
        return satirlar(
            QStringLiteral(
                "SELECT ID, tnfsKodu, pzt, sal, car, per, cum, cmt, paz FROM tenefus WHERE listeId=? ORDER BY ID"),
            { id });
    }
    // Every box holds d * 10 + k + taban.
    static TenefusListesi::Kutular kutular(int taban)
    {
        TenefusListesi::Kutular k;
        for (int d = 0; d < 7; ++d)
            for (int r = 0; r < TenefusListesi::kTenefusSayisi; ++r)
                k[d * TenefusListesi::kTenefusSayisi + r] = QString::number(taban + d * 10 + r);
        return k;
    }

    FakePrompts prompts;
    Baglam baglam;
};

} // namespace dorvale::test
