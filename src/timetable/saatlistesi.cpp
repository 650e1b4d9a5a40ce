/*
 * Builds the hidden hour list as a child of the given widget, so Qt deletes it together with that
 * parent.
 */
#include "saatlistesi.hpp"

#include <QListWidget>

using namespace Qt::StringLiterals;

namespace dorvale {

QListWidget* saatListesiOlustur(QWidget* ebeveyn)
{
    auto* liste = new QListWidget(ebeveyn);
    liste->setObjectName(u"lstSaat"_s);
    liste->setFocusPolicy(Qt::NoFocus);
    liste->setFixedSize(70, 120);
    // Zero-padded to two digits: 7 gives "07:00".
    for (int h = 0; h < 24; ++h)
        liste->addItem(u"%1:00"_s.arg(h, 2, 10, QChar(u'0')));
    liste->setVisible(false);
    return liste;
}

} // namespace dorvale
