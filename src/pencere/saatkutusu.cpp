#include "saatkutusu.hpp"

#include <QKeyEvent>
#include <QVariant>

namespace dorvale {

void SaatKutusu::kur(QObject* kutu)
{
    if (kutu)
        kutu->installEventFilter(new SaatKutusu(kutu));
}

bool SaatKutusu::eventFilter(QObject* kutu, QEvent* olay)
{
    if (olay->type() != QEvent::KeyPress)
        return false;
    const auto* k = static_cast<const QKeyEvent*>(olay);
    if (k->text().size() != 1 || !k->text().at(0).isDigit()
        || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    if (kutu->property("hasSelectedText").toBool() || kutu->property("readOnly").toBool())
        return false;
    const QString gorunen = kutu->property("displayText").toString();
    if (kutu->property("cursorPosition").toInt() < gorunen.size())
        return false;
    // A full time takes nothing more: a digit typed after its last place (a doubled key)
    // never starts it again from the first place.
    const qsizetype bos = gorunen.indexOf(u'_');
    if (bos >= 0)
        kutu->setProperty("cursorPosition", int(bos));
    return false;
}

} // namespace dorvale
