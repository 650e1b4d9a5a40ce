/*
 * A modal search window over a ListeBulucu, which holds the rows and does the searching, choosing
 * and deleting. The dialog passes the search text and the selected row number to it and redraws
 * the table from its rows after loading, searching or deleting. Row numbers in the table and in
 * the finder therefore have to match.
 */
#include "frmara.hpp"

#include "tusbekcisi.hpp"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace dorvale {

// The finder acts on the dialog through these three callbacks: one hides it, the other two raise
// its signals.
FrmAra::FrmAra(Baglam& baglam, Prompts& prompts, int frmtip, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , bulucu_(baglam, prompts, frmtip,
          ListeBulucu::Baglantilar {
              [this] { hide(); },
              [this] { emit alanlarIstendi(); },
              [this] { emit tenefusListesiDegisti(); },
          })
{
    setWindowTitle(u"Kayıt Bul"_s);
    setModal(true);
    // Ctrl+G with its G still held types nothing into the search; a Return held from
    // before chooses nothing.
    TusBekcisi::koru(this);

    cerceve = new QGroupBox(u"Aranan"_s, this);
    txtAra = new QLineEdit(cerceve);
    auto* c = new QHBoxLayout(cerceve);
    c->addWidget(txtAra);

    gridCerceve = new QGroupBox(bulucu_.gridBasligi(), this);
    gridListe = new QTableWidget(gridCerceve);
    gridListe->setColumnCount(2);
    gridListe->setHorizontalHeaderLabels({ u"Ayar Adı"_s, u"Açıklama"_s });
    gridListe->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridListe->setSelectionMode(QAbstractItemView::SingleSelection);
    gridListe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridListe->verticalHeader()->setVisible(false);
    gridListe->horizontalHeader()->setStretchLastSection(true);
    gridListe->setColumnWidth(0, 100);
    auto* g = new QVBoxLayout(gridCerceve);
    g->addWidget(gridListe);

    btnTamam = new QPushButton(u"[F10] Tamam"_s, this);
    btnSil = new QPushButton(u"[F9] Sil"_s, this);
    btniptal = new QPushButton(u"[ESC] İptal"_s, this);
    // Return in the search box presses this button. The other two give up auto-default, so they do
    // not take over that role when focused.
    btnTamam->setDefault(true);
    btnSil->setAutoDefault(false);
    btniptal->setAutoDefault(false);
    auto* d = new QHBoxLayout;
    d->addStretch();
    d->addWidget(btnTamam);
    d->addWidget(btnSil);
    d->addWidget(btniptal);

    auto* ana = new QVBoxLayout(this);
    ana->addWidget(cerceve);
    ana->addWidget(gridCerceve);
    ana->addLayout(d);
    resize(420, 320);

    connect(txtAra, &QLineEdit::textChanged, this, &FrmAra::txtAra_Change);
    connect(btnTamam, &QPushButton::clicked, this, &FrmAra::btnTamam_Click);
    connect(btnSil, &QPushButton::clicked, this, &FrmAra::btnSil_Click);
    connect(btniptal, &QPushButton::clicked, this, &QDialog::reject);

    // Form_Load
    bulucu_.yukle();
    // Has to follow the load, since it copies the rows the finder holds at that moment.
    gridDuzenle();
}

void FrmAra::gridDuzenle()
{
    const auto& satirlar = bulucu_.satirlar();
    gridListe->setRowCount(static_cast<int>(satirlar.size()));
    for (int i = 0; i < satirlar.size(); ++i) {
        // The table owns its items, and setItem deletes the one it replaces, so refilling leaks
        // nothing.
        gridListe->setItem(i, 0, new QTableWidgetItem(satirlar[i].ad));
        gridListe->setItem(i, 1, new QTableWidgetItem(satirlar[i].aciklama));
    }
    // Selecting the first row lets the buttons work without a click in the table. With no rows the
    // selection is -1.
    if (!satirlar.isEmpty())
        gridListe->setCurrentCell(0, 0);
}

int FrmAra::seciliSatir() const
{
    return gridListe->currentRow();
}

void FrmAra::txtAra_Change()
{
    bulucu_.ara(txtAra->text());
    gridDuzenle();
}

void FrmAra::btnTamam_Click()
{
    // The dialog closes as accepted only when the finder returns true; otherwise it stays as it
    // is.
    if (bulucu_.btnTamam_Click(seciliSatir()))
        accept();
}

void FrmAra::btnSil_Click()
{
    bulucu_.btnSil_Click(seciliSatir());
    // The re-read drops the search; the box keeps its text until it changes again.
    gridDuzenle();
}

void FrmAra::keyPressEvent(QKeyEvent* olay)
{
    // Other modifiers, such as Shift+F9, fall through to QDialog.
    if (olay->modifiers() == Qt::NoModifier || olay->modifiers() == Qt::KeypadModifier) {
        if (olay->key() == Qt::Key_F9) {
            if (btnSil->isEnabled())
                btnSil_Click();
            // The key is used up even while the button is disabled.
            return;
        }
        if (olay->key() == Qt::Key_F10) {
            if (btnTamam->isEnabled())
                btnTamam_Click();
            return;
        }
    }
    // QDialog turns Escape into reject and Return into a click on the default button.
    QDialog::keyPressEvent(olay);
}

} // namespace dorvale
