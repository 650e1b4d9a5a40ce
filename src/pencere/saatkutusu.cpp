#include "saatkutusu.hpp"

#include "sayidenetimi.hpp"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace dorvale {

SaatKutusu::SaatKutusu(QLineEdit* kutu)
    : QValidator(kutu)
    , kutu_(kutu)
{
    kutu->setValidator(this);
    kutu->installEventFilter(this);
    // The box took nothing of a key or a paste: the selection it removed for it comes back.
    connect(kutu, &QLineEdit::inputRejected, this, [this] {
        // The text as it stands now, blanks left out (what is shown follows only at the end
        // of the change): the selection it removed for the refused input is gone already.
        reddedilen_ = kutu_->text();
        reddedildi_ = true;
    });
}

QLineEdit* SaatKutusu::yeni(QWidget* ebeveyn, bool aralik)
{
    auto* k = new QLineEdit(ebeveyn);
    k->setInputMask(aralik ? u"99:99-99:99;_"_s : u"99:99;_"_s);
    k->clear();
    new SaatKutusu(k);
    return k;
}

void SaatKutusu::yerineYaz(QLineEdit* kutu)
{
    if (kutu->inputMask().isEmpty())
        kutu->selectAll();
    else
        kutu->setCursorPosition(0);
}

int SaatKutusu::imlecYeri(const QString& gorunen, int imlec)
{
    const qsizetype bos = gorunen.indexOf(u'_');
    return bos >= 0 && imlec >= bos ? int(bos) : imlec;
}

QValidator::State SaatKutusu::validate(QString& metin, int&) const
{
    const bool red = reddedildi_ && QString(metin).remove(u'_') == reddedilen_;
    reddedildi_ = false;
    if (red)
        return Invalid;
    metin = rakamlariCevir(metin);
    return Acceptable;
}

int SaatKutusu::rakamYeri(const QString& gorunen, int imlec)
{
    if (imlec < gorunen.size())
        return imlec;
    const qsizetype bos = gorunen.indexOf(u'_');
    if (bos < 0)
        return imlec;
    for (qsizetype i = bos; i < gorunen.size(); ++i)
        if (gorunen[i].isDigit())
            return imlec;
    return int(bos);
}

bool SaatKutusu::eventFilter(QObject*, QEvent* olay)
{
    switch (olay->type()) {
    case QEvent::FocusIn:
    case QEvent::MouseButtonRelease:
        if (!kutu_->hasSelectedText())
            kutu_->setCursorPosition(imlecYeri(kutu_->displayText(), kutu_->cursorPosition()));
        break;
    case QEvent::KeyPress: {
        const auto* k = static_cast<const QKeyEvent*>(olay);
        if (k->text().size() == 1 && k->text().at(0).isDigit() && !kutu_->hasSelectedText() && !kutu_->isReadOnly()
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            kutu_->setCursorPosition(rakamYeri(kutu_->displayText(), kutu_->cursorPosition()));
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace dorvale
