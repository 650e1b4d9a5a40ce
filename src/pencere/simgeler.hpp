#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace dorvale {

// The program's icon: a bell, drawn in code so that every size is sharp.
QIcon programSimgesi();
QPixmap zilResmi(int boyut);
// The own message box's pictures by icon code ("hata", "ex", "soru", "info").
QPixmap mesajSimgesi(const QString& kod, int boyut);
// Pictures of the left toolbar's buttons by key.
QIcon cubukSimgesi(const QString& anahtar);

} // namespace dorvale
