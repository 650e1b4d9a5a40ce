#pragma once

#include "haftalikrapor.hpp"

#include <QMainWindow>
#include <QPrinter>
#include <QTextDocument>

class QPrintPreviewWidget;
class QToolBar;

namespace dorvale {

class Prompts;
class Shell;

// The report window "Baskı Önizleme": the weekly report in a print preview, with the
// toolbar "Yazdır", "Excel' e Gönder" and "Kapat ". The report is filled once, from the
// table taken when the window opens; later changes of the grid do not reach it.
class FrmRapor : public QMainWindow {
    Q_OBJECT
public:
    FrmRapor(const HaftalikRapor::Tablo& tablo, const QDate& bugun, Prompts& prompts, Shell* shell,
        QWidget* parent = nullptr);
    ~FrmRapor() override;

    // The toolbar by key: "yazdir", "excel", "kapat".
    void bar_ButtonClick(const QString& key);
    // Print through the print dialog; a failure is shown.
    void yazdir();
    // The report to the printer chosen in the dialog; a failure is shown.
    void yaziciyaGonder();
    QPrinter& yazici() { return yazici_; }
    // exceleGonder: haftalikders.xlsx in the documents folder, then opened with the
    // desktop's spreadsheet program. False (after a message) when it could not be written.
    bool exceleGonder();

    const HaftalikRapor::Tablo& tablo() const { return tablo_; }
    const QTextDocument& rapor() const { return rapor_; }
    QToolBar* bar = nullptr;

private:
    void sayfayiCiz(QPrinter* yazici);

    HaftalikRapor::Tablo tablo_;
    Prompts& prompts_;
    Shell* shell_;
    QPrinter yazici_;
    QTextDocument rapor_;
    QPrintPreviewWidget* onizleme_ = nullptr;
};

} // namespace dorvale
