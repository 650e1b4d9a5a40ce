#pragma once

#include <QLockFile>
#include <QObject>
#include <memory>

class QLocalServer;

namespace dorvale {

// One running copy per user: the first copy holds a lock and listens; a later copy learns
// that it is not the first and can ask the first one to show its window.
class InstanceGuard : public QObject {
    Q_OBJECT
public:
    // `name` distinguishes programs (and tests); the lock and the socket live in the
    // runtime folder.
    explicit InstanceGuard(const QString& name = QStringLiteral("Dorvale"), QObject* parent = nullptr);
    ~InstanceGuard() override;

    // True when this is the only running copy; it then listens for show requests.
    bool ilkKopya();
    // From a later copy: asks the first copy to show its window. True when delivered.
    bool digerineGoster();

signals:
    void gosterIstendi();

private:
    QString kilitYolu() const;
    QString soketYolu() const;

    QString name_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

} // namespace dorvale
