#pragma once

// What the subsystems of the main program offer each other. The main window creates the
// real implementations and hands them around; every method has a do-nothing default, so a
// subsystem that is not there yet (or a test) needs no code of its own to stand in.
//
// Rules: add a method when you need it (always with a do-nothing default body); never
// change or remove one that others may call.

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>
#include <qnamespace.h>
#include <utility>
#include <vector>

namespace dorvale {

class MediaPlayer;

// The bell engine: today's bell list, the tick, ringing, the sound gate.
class ZilServisi {
public:
    virtual ~ZilServisi() = default;
    // Rebuilds today's bell list (and starts the tick or the date watch). Throws DbError
    // when the rows cannot be read.
    virtual void uyari() { }
    // Asks before a sound that would be heard in the classrooms; true = go on.
    virtual bool sesCal() { return true; }
    // Reads the PC's wave-out levels into sol/sag (start-up).
    virtual void sesAl() { }
    // Opens (bell level) or closes the PC's master volume.
    virtual void sesAcDonanim(bool ac) { Q_UNUSED(ac); }
    // Sets the PC's master volume to `seviye` of 100.
    virtual void sesSeviyeAyarla(int seviye) { Q_UNUSED(seviye); }
    // Starts the one-second sound gate (from the window's load to the end).
    virtual void sesKapisiniBaslat() { }
    // True while bells remain today (the tick runs).
    virtual bool zilVar() const { return false; }
    // The bell player (scheduled bells, announcements, bells rung by hand).
    virtual MediaPlayer* zilCalar() { return nullptr; }
    // Opens (saved left/right levels) or closes the PC's wave-out level.
    virtual void sesAc(bool ac) { Q_UNUSED(ac); }
    // The last build of today's bell list could not read the rows (the previous list
    // stays in force, a message was shown once and the build is retried).
    virtual bool zilListesiOkunamadi() const { return false; }
    // The preview buttons of the settings page's bell rows (kind 0..3): pressed or released,
    // the stop button, and whether the row's preview now plays (its button is down).
    virtual void zilDinle(int tur, bool basili)
    {
        Q_UNUSED(tur);
        Q_UNUSED(basili);
    }
    virtual void zilDinlemeyiDurdur(int tur) { Q_UNUSED(tur); }
    virtual bool zilDinleniyor(int tur) const
    {
        Q_UNUSED(tur);
        return false;
    }
    // Rings a sound kind (0..8) now (left toolbar drop-down, tray menu).
    virtual void simdiCal(int zilIndex) { Q_UNUSED(zilIndex); }
    // Opens the left/right volume dialog.
    virtual void sesAyariAc() { }
    // A sound of another player (a preview) has stopped or paused: the sound stays wanted
    // only for what still plays or is about to start.
    virtual void sesiBirak() { }
    // Another copy of the program rings from now on; `yenidenCal`: this one rings again.
    virtual void baskaKopyaCaliyor() { }
    virtual void yenidenCal() { }
};

// The timetable page and its lists.
class CizelgeServisi {
public:
    virtual ~CizelgeServisi() = default;
    virtual void cizelgeHazirla() { }
    virtual void saatyer(int index, bool timerCtrl)
    {
        Q_UNUSED(index);
        Q_UNUSED(timerCtrl);
    }
    virtual void kapalilariAc() { }
    virtual void hucreBoya(bool acik, int satir, int sutun, int mod)
    {
        Q_UNUSED(acik);
        Q_UNUSED(satir);
        Q_UNUSED(sutun);
        Q_UNUSED(mod);
    }
    virtual void ararenk(bool acik) { Q_UNUSED(acik); }
    // Loads the active break-length list into tenefusSureleri.
    virtual void TenefusAyar() { }
    // Records dersListeId in the settings row. Throws DbError.
    virtual void DersayarKaydet() { }
    // Rebuilds the early-bell rows of the active timetable.
    virtual void ders_baslangic() { }
    // Saves the timetable (0 into the active one, 1 under a new name).
    virtual void cmdDersKaydet_Click(int index) { Q_UNUSED(index); }
    // The list finder for timetables, then uyari.
    virtual void kayitliAyarAc() { }
    // The timetable toolbar, by button key ("uygula", "Kaydet", "iptal", "yenile", "okuma").
    virtual void tbarDersBtn_ButtonClick(const QString& key) { Q_UNUSED(key); }
    // Full reload of the timetable part: start boxes, cells, closed hours from the active
    // timetable (the full reload calls this after the settings load).
    virtual void cizelgeYukle() { }
    // The text of cell (lesson 1..20, weekday 1..7) and a start-time box (weekday 0..6).
    virtual QString hucreMetni(int satir, int sutun) const
    {
        Q_UNUSED(satir);
        Q_UNUSED(sutun);
        return {};
    }
    virtual QString baslangicSaati(int gun) const
    {
        Q_UNUSED(gun);
        return {};
    }
    // The set-up wizard, the break-length editor, the reading-hour editor, the report.
    virtual void sihirbaz() { }
    virtual void tenefusDuzenleyici() { }
    virtual void okumaDuzenleyici() { }
    virtual void raporla() { }
    // Keys of the timetable page (F2, F3, F12, Ctrl+...); true when handled.
    virtual bool tus(int key, Qt::KeyboardModifiers mods)
    {
        Q_UNUSED(key);
        Q_UNUSED(mods);
        return false;
    }
    // The page has changes not yet saved.
    virtual bool degisiklikVar() const { return false; }
    // The unsaved inputs named for a question (a start time or a cell typed and not yet
    // entered), one a line; empty when there are none to name.
    virtual QString degisiklikMetni() const { return {}; }
    // The toolbar's "iptal" (discard changes) is enabled: Ctrl+D asks only then.
    virtual bool iptalEtkin() const { return false; }
    // The closed hours of a stored timetable (weekday 1..7, lesson 1..20): its lesson
    // bell rows that are switched off and not removed. Throws DbError.
    virtual std::vector<std::pair<int, int>> kapaliSaatler(qint32 listeId) const
    {
        Q_UNUSED(listeId);
        return {};
    }
    // The full reload's last step: the cell editor takes the reloaded text of the cell
    // under it, and its next placement counts as the first after a reload.
    virtual void yuklemeTamamlandi() { }
    // The end of the main window's load: the editor shows cell (1, 1), no unsaved-change
    // mark is on, and today's start box is marked.
    virtual void baslangicTamamlandi() { }
};

// The break music player.
class MuzikServisi {
public:
    virtual ~MuzikServisi() = default;
    // The playlists (name, ID) as lstPlay and cmbListe(0) list them, in their order.
    virtual QList<QPair<QString, int>> calmaListeleri() const { return {}; }
    virtual void calmaListeleriYukle() { }
    virtual void muzikleriYukle(qint16 listeId) { Q_UNUSED(listeId); }
    virtual void listeYukle() { }
    virtual void ayarkaydet() { }
    // The music toolbar by key: "play", "stop", "geri", "ileri", "ses" (the notification
    // area's music items).
    virtual void barPlay_ButtonClick(const QString& key) { Q_UNUSED(key); }
    // Saves the play queue as a playlist (0 into the active one).
    virtual void cmdSave_Click(int index) { Q_UNUSED(index); }
    // The queue or a playlist has changes not saved yet (the hide and exit questions offer the save).
    virtual bool calmaListesiDegisti() const { return false; }
    // The start-up is done: what the load changed is not the user's change, no stop of the
    // user's is held, and the music options' boxes save what is ticked from now on.
    virtual void baslangicBitti() { }
    // The music options' boxes save what is ticked (false while the start-up loads them).
    virtual bool tiklamaAktif() const { return false; }

    // ---- what the bell engine asks of the music room
    // Music plays now (not paused, not stopped, not between two tracks).
    virtual bool muzikCaliyor() const { return false; }
    // The music is the break's broadcast: started by the hand-over after an exit bell, not
    // ended since and no bell rung since.
    virtual bool tenefusYayini() const { return false; }
    // A bell sounds: music that goes on after it is no longer the break's broadcast.
    virtual void zilCaldi() { }
    // The volume the music plays at now, a fade included.
    virtual int muzikSesi() const { return 0; }
    // The hand-over after an exit bell: playlist `listeId` goes into the queue and plays as
    // the break's broadcast, faded in and out with the break.
    virtual void yayiniBaslat(qint16 listeId) { Q_UNUSED(listeId); }
    // A bell takes the sound while the music plays on to the teacher bell: music that plays
    // pauses until zilIcinDevam(), and a preview ends.
    virtual void zilIcinDuraklat() { }
    // The bell that paused the music is over: the music goes on where it was.
    virtual void zilIcinDevam() { }
    // The music waits, paused for a bell.
    virtual bool zilIcinDuraklatildi() const { return false; }
    // A ring by hand: music that plays pauses as the user's own pause does ("Yürüt" starts it
    // again).
    virtual void elleCalmaIcinDuraklat() { }
    // The ring by hand could not sound: the music it paused goes on.
    virtual void elleCalmaBasarisiz() { }
    // Music that plays stops, as "Durdur" stops it.
    virtual void durdur() { }
    // Fade-out (Timer5) runs.
    virtual bool fadeOutAktif() const { return false; }
    // Fade-out of the break music timed to be silent at `son`, where the break ends (a bell,
    // or the teacher bell the music plays on to).
    virtual void fadeOutZamanla(const QDateTime& son) { Q_UNUSED(son); }
    // The break is over (an entry bell's second, rung or not, or the teacher bell the music
    // played on to): nothing of the music page sounds on. The music stops whatever it is doing
    // (playing, paused, between two tracks, skipping a faulty file, waiting for its output,
    // loading), no skip or fault still pending starts another track, the fades stop, and a
    // preview ends.
    virtual void tenefusuBitir() { }
    // A preview of the add-a-file box ends (a bell takes the sound), without moving the queue on.
    virtual void onizlemeyiBitir() { }
    // Position selected in lstPlay (-1 none).
    virtual int lstPlaySecili() const { return -1; }
    // The music level slider sesBar: the music plays at it at once (a fade included), a
    // preview that sounds too, and the music page's slider shows it.
    virtual void sesBarAyarla(int seviye) { Q_UNUSED(seviye); }
    // The music level is being moved by hand: the music plays at `seviye` at once; the level
    // itself follows with sesBarAyarla when the slider's value changes.
    virtual void muzikSesiAyarla(int seviye) { Q_UNUSED(seviye); }
    // The settings load or the factory defaults changed the music options in Baglam::ayar
    // (hataKaldir, chkKarisik, chkYinele, chkSarki) and ran their handlers: show the new
    // values on the music page without running the boxes' handlers again.
    virtual void secenekleriGoster() { }
    // The music is muted (or not) as the settings load found it: the toolbar's "ses" button
    // reads "Sesi Aç" while it is.
    virtual void sesiKapat(bool kapali) { Q_UNUSED(kapali); }
    // The caption of the music toolbar's "play" button ("Yürüt" or "Duraklat"), which the
    // notification-area menu's first music item shows too.
    virtual QString yurutBasligi() const { return QStringLiteral("Yürüt"); }
};

// The clocks of the main window (current time, next bell, time left): "HH:mm:ss" texts.
class SaatServisi {
public:
    virtual ~SaatServisi() = default;
    virtual void simdikiSaat(const QString& saat) { Q_UNUSED(saat); }
    // The next bell's time, or "Kapalı" text when no bell remains today.
    virtual void sonrakiZil(const QString& saat) { Q_UNUSED(saat); }
    virtual void kalanSure(const QString& saat) { Q_UNUSED(saat); }
};

} // namespace dorvale
