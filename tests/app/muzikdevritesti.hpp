#pragma once

// The whole program with two stored playlists and a Monday timetable whose first exit bell
// hands over to the break music: "Sabah" active, "Teneffüs" broadcast in the breaks.

#include "ayarsayfasi.hpp"
#include "cizelge.hpp"
#include "cizelgesayfasi.hpp"
#include "database.hpp"
#include "muzikcalar.hpp"
#include "programfolder.hpp"
#include "uygulamatesti.hpp"
#include "zilmotoru.hpp"

#include <QCoreApplication>
#include <QLineEdit>

namespace dorvale::test {

// A sound file of the program's zil folder.
inline QString zilDosyasi(const QString& dosya)
{
    return programKlasoru() + QStringLiteral("/zil/") + dosya;
}

class MuzikDevriTesti : public UygulamaTesti {
protected:
    static QString zil(const QString& dosya) { return zilDosyasi(dosya); }

    // A stored playlist of sound files from the program's zil folder; returns its ID.
    static int listeEkle(const QString& ad, const QStringList& dosyalar)
    {
        sqlCalistir(QStringLiteral("INSERT INTO listeler (listeAdi, listeTipi, silindi) VALUES (?, 3, 0)"), { ad });
        Recordset r;
        adoBagla(r, QStringLiteral("SELECT max(ID) AS ID FROM listeler"));
        const int id = r.field(0, QStringLiteral("ID")).toInt();
        for (const QString& d : dosyalar)
            sqlCalistir(QStringLiteral("INSERT INTO muzikler (listeId, Path, adi, silindi) VALUES (?, ?, ?, 0)"),
                { id, zil(d), d });
        return id;
    }

    // (ID, adi) of the playlist's rows that are not removed, as sqlite3 would list them.
    static QStringList satirlar(int listeId)
    {
        Recordset r;
        adoBagla(
            r, QStringLiteral("SELECT ID, adi FROM muzikler WHERE listeId=? AND silindi=0 ORDER BY ID"), { listeId });
        QStringList l;
        for (int i = 0; i < r.recordCount(); ++i)
            l << r.field(i, QStringLiteral("ID")).toString() + u'|' + r.field(i, QStringLiteral("adi")).toString();
        return l;
    }

    // The display names of the playlist's rows that are not removed.
    static QStringList adlar(int listeId)
    {
        QStringList l;
        for (const QString& s : satirlar(listeId))
            l << s.section(u'|', 1);
        return l;
    }

    // "Çalma Listesini Yükle" on the playlist.
    void aktifYap(int listeId)
    {
        MuzikCalar& m = uyg->muzik();
        m.calmaListeleriYukle();
        const auto listeler = m.calmaListeleri();
        for (int i = 0; i < listeler.size(); ++i)
            if (listeler[i].second == listeId)
                m.lstPlay_Click(i);
        m.listeYukle();
    }

    // "Sabah" active, "Teneffüs" broadcast in the breaks, as the settings page stores it.
    void listelerKur()
    {
        sabah = listeEkle(QStringLiteral("Sabah"),
            { QStringLiteral("giris.mp3"), QStringLiteral("ogretmen.mp3"), QStringLiteral("okuma.mp3") });
        teneffus = listeEkle(QStringLiteral("Teneffüs"),
            { QStringLiteral("siren.mp3"), QStringLiteral("okuma.mp3"), QStringLiteral("saygidurus.mp3") });
        aktifYap(sabah);
        sqlCalistir(QStringLiteral("UPDATE ayarlar SET yayin=1, yayinlisteId=?"), { teneffus });
        uyg->ayarSayfasi()->ayarYukle();
        ASSERT_EQ(uyg->baglam().ayar.yayinListeId, teneffus);
    }

    // Monday's lessons from 08:30, saved; the clock 10 s before the first exit bell at 09:10.
    void cikisZilindenOnce()
    {
        Cizelge& cz = uyg->cizelge();
        cz.sayfa()->mskBasla[0]->setText(QStringLiteral("08:30"));
        cz.btnDagit_Click();
        cz.cmdDersKaydet_Click(0);
        saat.set(QTime(9, 9, 50));
        uyg->zil().uyari();
    }

    // The exit bell rings at its second and plays to its end, which hands over to the break music.
    void cikisZiliCalar()
    {
        saat.set(QTime(9, 10, 0, 100));
        uyg->zil().timerUyari_Timer();
        ASSERT_TRUE(zilCalar.log.contains(QStringLiteral("setUrl:") + zil(QStringLiteral("cikis.mp3"))));
        zilCalar.bitir();
        QCoreApplication::processEvents();
        saat.advanceSeconds(1);
        uyg->zil().Timer1_Timer(1);
        QCoreApplication::processEvents();
    }

    void cikisZiliCalipBiter()
    {
        cikisZilindenOnce();
        cikisZiliCalar();
    }

    int sabah = 0;
    int teneffus = 0;
};

} // namespace dorvale::test
