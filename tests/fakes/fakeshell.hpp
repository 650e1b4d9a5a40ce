/*
 * Notes each open, start and power-off request without carrying it out.
 */
#pragma once

#include "shell.hpp"

#include <QList>

namespace dorvale::test {

class FakeShell final : public Shell {
public:
    QStringList acilanlar;
    QList<QPair<QString, QStringList>> baslatilanlar;
    int kapatmaSayisi = 0;
    // The answer to all three calls; with false the request is still noted, as one that failed.
    bool sonuc = true;

    bool open(const QString& d) override
    {
        acilanlar << d;
        return sonuc;
    }
    bool startDetached(const QString& p, const QStringList& a) override
    {
        baslatilanlar.append({p, a});
        return sonuc;
    }
    bool powerOff() override
    {
        ++kapatmaSayisi;
        return sonuc;
    }
};

} // namespace dorvale::test
