#pragma once

class QListWidget;
class QWidget;

namespace dorvale {

// The hour list that floats under a time input: the 24 full hours "00:00" to "23:00".
// It never takes the focus, so choosing from it leaves the input focused; hidden at first.
QListWidget* saatListesiOlustur(QWidget* ebeveyn);

} // namespace dorvale
