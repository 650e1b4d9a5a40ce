#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace dorvale {

// What a sound file's first bytes say it is, where that needs plugins the basic set lacks.
enum class DosyaTuru { Bilinmiyor, Asf, Midi };

DosyaTuru dosyaTuru(const QByteArray& ilkBaytlar);

// True when a file starting with `ilkBaytlar` (its first 64 KB) may hold a picture as well as
// sound (a .wmv, .avi, .mp4, .mkv...). Such files are not decoded ahead: Qt 6.4's audio decoder
// crashes on a file with a video stream once a video output has been used in the program.
bool videoOlabilir(const QByteArray& ilkBaytlar);

// Whether the GStreamer element of that name is installed; nullopt when that cannot be told.
using OgeVarMi = std::function<std::optional<bool>(const char* oge)>;

// The GStreamer plugin (and its Debian package) that a file of `tur` needs and this PC lacks;
// empty when nothing is known to be missing.
QString eksikEklenti(DosyaTuru tur, const OgeVarMi& varMi);

// Asks the GStreamer library that Qt Multimedia has loaded; nullopt when none is loaded.
std::optional<bool> gstOgesiVar(const char* oge);

// Whether a sound font lies where the MIDI decoder looks for one.
bool sesFontuVar();

// The same for the file at `path`, with the plugins and the sound fonts of this PC.
QString eksikEklenti(const QString& path);

// The message for a file that cannot be played, naming the missing plugin when one is the cause.
QString calinamadiMetni(const QString& path);
// The same where what is missing is known already (`eksik`, as eksikEklenti() tells it).
QString calinamadiMetni(const QString& path, const QString& eksik);

} // namespace dorvale
