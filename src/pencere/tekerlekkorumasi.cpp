#include "tekerlekkorumasi.hpp"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>

namespace dorvale {

namespace {

bool ayarDenetimi(const QWidget* w)
{
    // A scroll bar is the page's own: it always scrolls.
    return (qobject_cast<const QAbstractSlider*>(w) && !qobject_cast<const QScrollBar*>(w))
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w);
}

// The control the wheel would reach from `w`: `w` itself or the control it is part of (the
// text box inside a spin box), never beyond a scrolled area or a window.
QWidget* denetim(QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (ayarDenetimi(w))
            return w;
        if (w->isWindow() || qobject_cast<QAbstractScrollArea*>(w))
            return nullptr;
    }
    return nullptr;
}

// The scrolled area around `w`, if any.
QAbstractScrollArea* kaydirmaAlani(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p && !w->isWindow(); w = p, p = p->parentWidget())
        if (auto* alan = qobject_cast<QAbstractScrollArea*>(p))
            return alan;
    return nullptr;
}

} // namespace

TekerlekKorumasi::TekerlekKorumasi(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
    // Controls that stand already: the wheel no longer gives them the focus.
    for (QWidget* w : QApplication::allWidgets())
        if (ayarDenetimi(w) && (w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
            w->setFocusPolicy(Qt::StrongFocus);
}

TekerlekKorumasi::~TekerlekKorumasi()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool TekerlekKorumasi::eventFilter(QObject* nesne, QEvent* olay)
{
    if (!nesne->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(nesne);
    if (olay->type() == QEvent::Polish) {
        if (ayarDenetimi(w) && (w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
            w->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (olay->type() != QEvent::Wheel)
        return false;
    QWidget* d = denetim(w);
    if (!d || d->hasFocus())
        return false;
    // Not this control's: the page scrolls, at the same place under the pointer.
    auto* e = static_cast<QWheelEvent*>(olay);
    if (QAbstractScrollArea* alan = kaydirmaAlani(d)) {
        QWidget* hedef = alan->viewport();
        const QPointF yer = hedef->mapFromGlobal(e->globalPosition());
        QWheelEvent kopya(yer, e->globalPosition(), e->pixelDelta(), e->angleDelta(), e->buttons(), e->modifiers(),
            e->phase(), e->inverted(), e->source(), e->pointingDevice());
        QCoreApplication::sendEvent(hedef, &kopya);
    }
    e->accept();
    return true;
}

} // namespace dorvale
