#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;

namespace dorvale {

struct AyarKaydi;

// The release notes: what is new in the running version and, on request, the history of
// earlier versions. Built afresh at every opening.
class FrmNews : public QDialog {
    Q_OBJECT
public:
    explicit FrmNews(const AyarKaydi& ayar, QWidget* parent = nullptr);

    void Command2_Click(); // the history covers the current notes
    void btnGizle_Click(); // the current notes show again

    QString guncelNotlar() const;
    QString gecmis() const;
    bool gecmisGorunuyor() const;

    // The fixed texts (the addresses come from the settings).
    static QString notMetni(const QString& web, const QString& iletisim);
    static QString gecmisMetni(const QString& web, const QString& iletisim);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLabel* lblversion_;
    QPlainTextEdit* txtnews0_;
    QFrame* frame1_;
    QPlainTextEdit* txtnews1_;
};

} // namespace dorvale
