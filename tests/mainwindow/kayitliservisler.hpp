/*
 * Stands in for the bell, timetable and music services: a request becomes a line of text in a
 * CagriDefteri instead of an action. All three write to the same notebook when a test hands them
 * the same one, which gives the order of calls across the subsystems. They hold it by reference,
 * so it must be created before them and outlive them. Questions about state are answered from
 * public flags the test sets, and leave no line.
 */
#pragma once

#include "cizelgedeposu.hpp"
#include "database.hpp"
#include "servisler.hpp"

#include <QStringList>
#include <functional>

namespace dorvale::test {

// Services that note every call, so a test sees what the main window asked of the
// subsystems and in which order.
struct CagriDefteri {
    QStringList cagrilar;
    // Counts exact matches, arguments included: after simdiCal(2), say("simdiCal(2)") gives 1 and
    // say("simdiCal") gives 0.
    int say(const QString& c) const { return static_cast<int>(cagrilar.count(c)); }
};

class KayitliZil : public ZilServisi {
public:
    explicit KayitliZil(CagriDefteri& d)
        : d_(d)
    { }
    // Runs inside uyari() once the call is noted. It may throw, which lets a test break a start in
    // the middle: the exception passes to the caller and the line stays in the notebook.
    std::function<void()> uyariIsi;
    void uyari() override
    {
        d_.cagrilar << QStringLiteral("uyari");
        if (uyariIsi)
            uyariIsi();
    }
    void sesAl() override { d_.cagrilar << QStringLiteral("sesAl"); }
    void sesAcDonanim(bool ac) override
    {
        // Flags are written as 1 or 0, the same form that arg() gives a bool in the timetable's
        // lines.
        d_.cagrilar << (ac ? QStringLiteral("sesAcDonanim(1)") : QStringLiteral("sesAcDonanim(0)"));
    }
    void sesKapisiniBaslat() override { d_.cagrilar << QStringLiteral("sesKapisiniBaslat"); }
    void simdiCal(int i) override { d_.cagrilar << QStringLiteral("simdiCal(%1)").arg(i); }

private:
    CagriDefteri& d_;
};

// The lines drop the event suffix for the toolbar, as in tbarDersBtn(Kaydet), but keep it for
// cmdDersKaydet_Click(1); tests compare this exact text.
class KayitliCizelge : public CizelgeServisi {
public:
    explicit KayitliCizelge(CagriDefteri& d)
        : d_(d)
    { }
    // Answers both degisiklikVar() and iptalEtkin(), so the two cannot differ in a test.
    bool degisiklik = false;
    void cizelgeHazirla() override { d_.cagrilar << QStringLiteral("cizelgeHazirla"); }
    void saatyer(int i, bool t) override { d_.cagrilar << QStringLiteral("saatyer(%1,%2)").arg(i).arg(t); }
    void kapalilariAc() override { d_.cagrilar << QStringLiteral("kapalilariAc"); }
    void hucreBoya(bool acik, int satir, int sutun, int mod) override
    {
        d_.cagrilar << QStringLiteral("hucreBoya(%1,%2,%3,%4)").arg(acik).arg(satir).arg(sutun).arg(mod);
    }
    void ararenk(bool acik) override { d_.cagrilar << QStringLiteral("ararenk(%1)").arg(acik); }
    void TenefusAyar() override { d_.cagrilar << QStringLiteral("TenefusAyar"); }
    void cmdDersKaydet_Click(int i) override { d_.cagrilar << QStringLiteral("cmdDersKaydet_Click(%1)").arg(i); }
    void kayitliAyarAc() override { d_.cagrilar << QStringLiteral("kayitliAyarAc"); }
    void tbarDersBtn_ButtonClick(const QString& k) override
    {
        d_.cagrilar << QStringLiteral("tbarDersBtn(") + k + QStringLiteral(")");
    }
    void cizelgeYukle() override { d_.cagrilar << QStringLiteral("cizelgeYukle"); }
    void sihirbaz() override { d_.cagrilar << QStringLiteral("sihirbaz"); }
    void tenefusDuzenleyici() override { d_.cagrilar << QStringLiteral("tenefusDuzenleyici"); }
    void okumaDuzenleyici() override { d_.cagrilar << QStringLiteral("okumaDuzenleyici"); }
    void raporla() override { d_.cagrilar << QStringLiteral("raporla"); }
    bool tus(int key, Qt::KeyboardModifiers) override
    {
        // Only the key is noted, so the same key with and without Ctrl leaves the same line; the
        // result true reports every key as handled.
        d_.cagrilar << QStringLiteral("tus(%1)").arg(key);
        return true;
    }
    bool degisiklikVar() const override { return degisiklik; }
    bool iptalEtkin() const override { return degisiklik; }
    // The store's own reader, as the real timetable page uses it.
    std::vector<std::pair<int, int>> kapaliSaatler(qint32 listeId) const override
    {
        return CizelgeDeposu::kapaliSaatler(listeId);
    }

private:
    CagriDefteri& d_;
};

// Its toolbar lines are shortened too: barPlay_ButtonClick with "stop" is noted as barPlay(stop).
class KayitliMuzik : public MuzikServisi {
public:
    explicit KayitliMuzik(CagriDefteri& d)
        : d_(d)
    { }
    void calmaListeleriYukle() override { d_.cagrilar << QStringLiteral("calmaListeleriYukle"); }
    void muzikleriYukle(qint16 id) override { d_.cagrilar << QStringLiteral("muzikleriYukle(%1)").arg(id); }
    void listeYukle() override { d_.cagrilar << QStringLiteral("listeYukle"); }
    void ayarkaydet() override { d_.cagrilar << QStringLiteral("ayarkaydet"); }
    void barPlay_ButtonClick(const QString& k) override
    {
        d_.cagrilar << QStringLiteral("barPlay(") + k + QStringLiteral(")");
    }
    void cmdSave_Click(int i) override { d_.cagrilar << QStringLiteral("cmdSave_Click(%1)").arg(i); }
    bool calmaListesiDegisti() const override { return degisti; }
    void baslangicBitti() override
    {
        d_.cagrilar << QStringLiteral("baslangicBitti");
        // The end of the start clears the flag, so a test that needs unsaved changes sets degisti
        // after the start. cmdSave_Click leaves it set, and a second question about saving can
        // follow.
        degisti = false;
    }

    // The queue has changes not saved.
    bool degisti = false;

private:
    CagriDefteri& d_;
};

} // namespace dorvale::test
