/*
 * Builds the modal release-notes dialog: fixed texts are composed by static functions, shown in
 * two read-only boxes, and swapped by showing or hiding one frame. The constructor reads the web
 * and contact addresses from the settings, passes them to notMetni and gecmisMetni, and places the
 * widgets by hand. The history box lives inside a frame that covers the current notes exactly, so
 * the two click handlers only toggle that frame. Both texts are filled in once, at construction,
 * which lets guncelNotlar and gecmis read them whether or not the frame is showing.
 */
#include "frmnews.hpp"

#include "adresler.hpp"
#include "baglam.hpp"
#include "surum.hpp"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {
// Converts a design measure to pixels. The integer division drops the remainder: px(9420) is 724
// and px(5520) is 424, so a sum of converted parts can be a pixel or so short of the converted
// sum.
int px(int twips)
{
    return twips / 13;
}

// The 140-dash rule used above and below the entries of each version block.
const QString kCizgi = QString(140, u'-');

// Builds one version block: two heading lines, a rule, one "- " line per entry and a closing rule.
// An empty list is allowed and leaves the two rules directly under each other, as for 2.5.10.
QString blok(const QString& surum, const QString& tarih, const QStringList& satirlar)
{
    QString s = u"Versiyon Sürümü:"_s + surum + u"\n"_s + u"Çıkış Tarihi   :"_s + tarih + u"\n"_s + kCizgi + u"\n"_s;
    for (const QString& l : satirlar)
        s += u"- "_s + l + u"\n"_s;
    s += kCizgi + u"\n"_s;
    return s;
}

// The closing paragraph shared by both texts. It starts with a line break because the text before
// it already ends its own line; together they give one blank line.
QString kapanis(const QString& web, const QString& iletisim)
{
    return u"\nProgramla ilgili karşılaştığınız hataları ve isteklerinizi web sitemizden\nveya "_s + iletisim
        + u" adresinden bize bildirebilirsiniz.\n"_s + u"Vantoro Dorvale'yi tercih ettiğiniz için teşekkür ederiz.\n"_s
        + web + u"\n"_s;
}
} // namespace

// The version and date in the heading are literals, not taken from surumMetni() as the window
// title is, so a new release needs an edit here as well. Entries keep their own version in
// brackets, since the list also carries items from releases before the one in the heading.
QString FrmNews::notMetni(const QString& web, const QString& iletisim)
{
    return blok(u"2.5.28"_s, u"28.12.2020"_s,
               {
                   u"Tespit edilen hatalar giderildi. (2.5.28)"_s,
                   u"Tespit edilen hatalar giderildi. (2.5.24 13.04.2015)"_s,
                   u"İstiklal Marşı zamanlamasındaki hatalar giderildi. (2.5.27 09.11.2017)"_s,
                   u"Günün son zilinden sonra bilgisayarın kapatılması özelliği eklendi. (2.5.24 13.04.2015)"_s,
                   u"\"Zil Listeleri [F9]\" sayfasındaki listelerde birden fazla öğe aynı anda seçilebiliyor. (2.5.28)"_s,
               })
        + kapanis(web, iletisim);
}

// Stacks the blocks newest first, from 2.5.22 down to 2.5.2, then adds the undated older entries
// under one heading and the closing paragraph.
QString FrmNews::gecmisMetni(const QString& web, const QString& iletisim)
{
    QString s;
    s += blok(u"2.5.22"_s, u"08.10.2012"_s,
        { u"Tören sırasında zillerin kapatılabilmesi sağlandı. (2.5.22 08.10.2012)"_s,
            u"Tören müziği seçilebiliyor. (2.5.22 08.10.2012)"_s });
    s += blok(u"2.5.10"_s, u"26.09.2011"_s, {});
    s += blok(u"2.5.9"_s, u"04.04.2011"_s, { u"Son ders saatindeki anonslar kaldırıldı. (2.5.9 04.04.2011)"_s });
    s += blok(u"2.5.7"_s, u"07.03.2011"_s,
        { u"Güncelleme sorunları giderildi. (2.5.7 07.03.2011)"_s, u"Program daha hızlı açılıyor. (2.5.7 07.03.2011)"_s,
            u"Genel bakım yapıldı. (2.5.7 07.03.2011)"_s });
    s += blok(u"2.5.2"_s, u"23.02.2011"_s,
        { u"Ayarlar sayfasında öğretmen zilinin süresi tenefüs süresine dahil edilebiliyor. (2.5.2 23.02.2011)"_s });
    // Pads the heading with dashes to 141 characters: 14 dashes and the 20 letters of the title
    // make 34, so 107 more follow. The count is taken from the current size, so a changed title
    // still gives the same length as long as it stays below 127 characters.
    QString baslik = QString(14, u'-') + u"Önceki Güncellemeler"_s;
    baslik += QString(141 - baslik.size(), u'-');
    s += baslik + u"\n"_s;
    const QStringList eski = {
        u"Zile kalan süre gösteriliyor. (2.4.0)"_s,
        u"İstenmeyen ses denetimi tüm işletim sistemlerinde çalışır hale getirildi. (2.4.0)"_s,
        u"Tenefüs müziği için ayrı ses ayarı eklendi. (2.3.1)"_s,
        u"İkili öğretim yapan okullar için öğleden önce toplanma zili eklendi. (2.1.0)"_s,
        u"Hatalar giderildi. (2.1.0)"_s,
        u"Öğretmen zilinin en uzun çalma süresi artırıldı. (2.0.9)"_s,
        u"İstenmeyen ses denetimi iyileştirildi. (2.0.9)"_s,
        u"Anons sorunu giderildi."_s,
        u"2.0.2 sürümüne kadar bazı sistemlerde zillerin kesik kesik çalması sorunu giderildi. Sorun devam ederse "_s
            + iletisim + u" adresine yazınız."_s,
        u"Program gizliyken bildirim alanı menüsünden \"Şimdi Çal\" komutları kullanılabiliyor. (2.0.1)"_s,
        u"Günde 20 ders saatine kadar çizelge hazırlanabiliyor. (2.0)"_s,
        u"Zaman çizelgesindeki değişiklikler geri alınabiliyor. (2.0)"_s,
        u"Zaman çizelgesi raporu kurum adıyla yenilendi. (2.0)"_s,
        u"Uyarılar artırıldı. (2.0)"_s,
        u"Windows 7 tam desteği. (2.0)"_s,
        u"Okuma saati eklendi. (1.5.0)"_s,
        u"Eksiklikler giderildi."_s,
    };
    for (const QString& l : eski)
        s += u"- "_s + l + u"\n"_s;
    s += kapanis(web, iletisim);
    return s;
}

// The window flags ask for a title bar without a system menu or close button, so the dialog offers
// its own ways out: the Command1 button and the Escape key. The size is fixed because the children
// have absolute positions and no layout would move them.
FrmNews::FrmNews(const AyarKaydi& ayar, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(u"frmNews"_s);
    setModal(true);
    setFixedSize(px(9420), px(5520));
    const QString web = webAdresi(ayar);
    const QString iletisim = iletisimAdresi(ayar);

    QFont kalin = font();
    kalin.setBold(true);

    lblversion_ = new QLabel(surumMetni(), this);
    lblversion_->setObjectName(u"lblversion"_s);
    lblversion_->setFont(kalin);
    lblversion_->setGeometry(px(120), px(120), px(3015), px(255));
    setWindowTitle(u"Vantoro Dorvale "_s + lblversion_->text() + u" Yenilikleri"_s);

    // Makes one read-only notes box. Wrapping is off so that the long dash rules and entries stay
    // on a single line each and scroll sideways. The lambda borrows the local font by reference
    // and must not outlive the constructor.
    auto metinKutusu = [&](QWidget* ust, const QString& ad, const QRect& yer, const QString& metin) {
        auto* t = new QPlainTextEdit(ust);
        t->setObjectName(ad);
        t->setGeometry(yer);
        t->setReadOnly(true);
        t->setLineWrapMode(QPlainTextEdit::NoWrap);
        t->setPlainText(metin);
        t->setFont(kalin);
        return t;
    };
    txtnews0_ = metinKutusu(this, u"txtnews0"_s, QRect(px(120), px(360), px(9135), px(3495)), notMetni(web, iletisim));

    // Takes the same rectangle as txtnews0_ and is created after it, so it is stacked on top. The
    // filled background is needed as well: without it the notes underneath would show through
    // between the frame's children.
    frame1_ = new QFrame(this);
    frame1_->setObjectName(u"Frame1"_s);
    frame1_->setFrameShape(QFrame::StyledPanel);
    frame1_->setAutoFillBackground(true);
    frame1_->setGeometry(px(120), px(360), px(9135), px(3495));
    auto* baslik = new QLabel(u"Önceki Güncelleştirme Bilgileri"_s, frame1_);
    baslik->setFont(kalin);
    baslik->setGeometry(px(120), px(60), px(6000), px(300));
    txtnews1_
        = metinKutusu(frame1_, u"txtnews1"_s, QRect(px(240), px(480), px(8775), px(2895)), gecmisMetni(web, iletisim));
    auto* btnGizle = new QToolButton(frame1_);
    btnGizle->setObjectName(u"btnGizle"_s);
    btnGizle->setText(u"×"_s);
    btnGizle->setGeometry(px(8640), px(120), px(375), px(300));
    connect(btnGizle, &QToolButton::clicked, this, &FrmNews::btnGizle_Click);
    // Hidden explicitly, because children that were not hidden appear together with the dialog; it
    // therefore opens on the current notes.
    frame1_->hide();

    auto* label1 = new QLabel(
        u"Yeni eklenen özellikler henüz tüm kullanıcılar tarafından kullılmadıkları için bazı hatalar olabilir. Karşılaştığınız hataları program yapımcınıza bildirerek giderebilirsiniz"_s,
        this);
    label1->setObjectName(u"Label1"_s);
    label1->setWordWrap(true);
    label1->setFont(kalin);
    label1->setGeometry(px(240), px(3930), px(8895), px(700));

    auto* command2 = new QPushButton(u"Güncelleme Geçmişi"_s, this);
    command2->setObjectName(u"Command2"_s);
    command2->setFont(kalin);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of them. It is switched off here and on Command1.
    command2->setAutoDefault(false);
    command2->setGeometry(px(4800), px(4680), px(2535), px(600));
    connect(command2, &QPushButton::clicked, this, &FrmNews::Command2_Click);

    auto* command1 = new QPushButton(u"[ESC] Kapat"_s, this);
    command1->setObjectName(u"Command1"_s);
    command1->setFont(kalin);
    command1->setAutoDefault(false);
    command1->setGeometry(px(7440), px(4680), px(1815), px(600));
    connect(command1, &QPushButton::clicked, this, &QDialog::accept);

    // Centres the dialog over the parent's top-level window; this relies on the size set above.
    // For a 724 x 424 dialog rect().center() is (361, 211), so a window centred at (599, 499) puts
    // its corner at (238, 288). Without a parent the placement is left to the system.
    if (parent)
        move(parent->window()->geometry().center() - rect().center());
}

void FrmNews::Command2_Click()
{
    frame1_->show();
}

void FrmNews::btnGizle_Click()
{
    frame1_->hide();
}

QString FrmNews::guncelNotlar() const
{
    return txtnews0_->toPlainText();
}

QString FrmNews::gecmis() const
{
    return txtnews1_->toPlainText();
}

// Asks whether the frame would be visible if the dialog were, so the answer follows show() and
// hide() on the frame even before the dialog itself is on screen; isVisible() would be false then.
bool FrmNews::gecmisGorunuyor() const
{
    return frame1_->isVisibleTo(this);
}

// Escape ends the dialog with accept(), the same result as the Command1 button, where QDialog
// itself would reject. It closes the whole dialog even while the history is open; other keys keep
// their normal handling.
void FrmNews::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace dorvale
