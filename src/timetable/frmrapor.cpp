/*
 * Shows a weekly table as a print preview and sends it to a printer or into a workbook. The
 * constructor turns its own copy of the table into the document rapor_; preview and printing both
 * draw that document through sayfayiCiz and share the printer yazici_. The Excel route skips the
 * document and writes from tablo_.
 */
#include "frmrapor.hpp"

#include "prompts.hpp"
#include "shell.hpp"
#include "shellfolders.hpp"

#include <QAction>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QStyle>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {
// The program's application title, which a system message box shows when given none.
QString uygulamaBasligi()
{
    return u"Dorvale"_s;
}
} // namespace

FrmRapor::FrmRapor(
    const HaftalikRapor::Tablo& tablo, const QDate& bugun, Prompts& prompts, Shell* shell, QWidget* parent)
    : QMainWindow(parent)
    , tablo_(tablo)
    , prompts_(prompts)
    , shell_(shell)
    , yazici_(QPrinter::HighResolution)
{
    setObjectName(u"frmRapor"_s);
    setWindowTitle(u"Baskı Önizleme"_s);

    // Set before the preview widget is made, so its first layout already has this page: A4 on its
    // side is 297 by 210 mm, and the 10 mm margins leave 277 by 190 mm.
    yazici_.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    rapor_.setHtml(HaftalikRapor::belge(tablo_, bugun));

    bar = addToolBar(u"bar"_s);
    bar->setObjectName(u"bar"_s);
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const struct {
        QString metin, anahtar, ipucu;
        QStyle::StandardPixmap simge;
    } dugmeler[] = {
        { u"Yazdır"_s, u"yazdir"_s, u"Raporu Yazdır"_s, QStyle::SP_FileDialogDetailedView },
        { u"Excel' e Gönder"_s, u"excel"_s, u"Bilgileri Excel ' e Gönder"_s, QStyle::SP_DialogSaveButton },
        { u"Kapat "_s, u"kapat"_s, u"Baskı Önizlemeyi Kapat"_s, QStyle::SP_DialogCloseButton },
    };
    for (const auto& d : dugmeler) {
        QAction* a = bar->addAction(style()->standardIcon(d.simge), d.metin);
        a->setObjectName(d.anahtar);
        a->setToolTip(d.ipucu);
        // The table of buttons ends with the constructor, so the lambda keeps a copy of the key.
        const QString anahtar = d.anahtar;
        connect(a, &QAction::triggered, this, [this, anahtar] { bar_ButtonClick(anahtar); });
    }

    onizleme_ = new QPrintPreviewWidget(&yazici_, this);
    onizleme_->setObjectName(u"onizleme"_s);
    connect(onizleme_, &QPrintPreviewWidget::paintRequested, this, &FrmRapor::sayfayiCiz);
    setCentralWidget(onizleme_);
    resize(1000, 700);
}

FrmRapor::~FrmRapor() = default;

// Answers the preview's request for pages, both when it lays them out for the screen and when
// yaziciyaGonder has it print.
void FrmRapor::sayfayiCiz(QPrinter* yazici)
{
    rapor_.print(yazici);
}

void FrmRapor::bar_ButtonClick(const QString& key)
{
    if (key == u"yazdir"_s)
        yazdir();
    else if (key == u"excel"_s)
        exceleGonder();
    else if (key == u"kapat"_s)
        close();
}

void FrmRapor::yazdir()
{
    // The dialog works on yazici_ itself, so the accepted printer and options hold for the print
    // that follows. Cancelling sends nothing.
    QPrintDialog secim(&yazici_, this);
    secim.setOption(QAbstractPrintDialog::PrintToFile);
    if (secim.exec() != QDialog::Accepted)
        return;
    yaziciyaGonder();
}

void FrmRapor::yaziciyaGonder()
{
    // print() gives no result, so the printer's own state is looked at afterwards: either no
    // usable printer or an error during the job brings the message.
    onizleme_->print();
    if (!yazici_.isValid() || yazici_.printerState() == QPrinter::Error)
        prompts_.message(
            u"Varsayılan Yazıcınız Ayarlı Değil. Lütfen Denetim Masasından Varsayılan yazıcınızı ayarlayınız"_s,
            Prompts::Icon::Critical, Prompts::Buttons::Ok, uygulamaBasligi());
}

// The result tells of the write alone. A workbook that no program opens still returns true, and
// the user gets its path in a message.
bool FrmRapor::exceleGonder()
{
    QString yol;
    QString hata;
    if (!HaftalikRapor::exceleYaz(tablo_, ShellFolders::personal(), &yol, &hata)) {
        prompts_.message(hata, Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Hata"_s);
        return false;
    }
    // The filled workbook is shown to the user in the desktop's spreadsheet program; where
    // there is none, the user is told where the file is.
    // The opener's answer may come after this window has gone; the prompts stay.
    Prompts* p = &prompts_;
    // Takes the path by value and leaves out this, as the call can outlive both the function and
    // the window.
    const auto yeriniSoyle = [p, yol](bool acildi) {
        if (!acildi)
            p->message(u"Haftalık ders saatleri kaydedildi:"_s + u"\n"_s + QDir::toNativeSeparators(yol),
                Prompts::Icon::Information, Prompts::Buttons::Ok, u"Vantoro Dorvale"_s);
    };
    // With no shell the answer is the same as for a failed opening.
    if (shell_)
        shell_->openThen(yol, yeriniSoyle);
    else
        yeriniSoyle(false);
    return true;
}

} // namespace dorvale
