#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

/// Shows what the cloud service asks for after a file was sent to one of the user's devices: a toast, or the
/// send-to-my-device panel at the cross-terminal button. One per process.
class KSendMyDevice : public QObject
{
    Q_OBJECT

public:
    /// Made on first use, gone at process exit.
    static KSendMyDevice* instance();

    /// Joins the cloud service's broadcasts.
    bool init();
    /// Asks the cloud service to show the panel at `pos`, in global coordinates.
    void showSendMyDevicePanel(const QString& src, const QString& fileId, const QString& fileName,
                               const QString& fileSize, QPoint pos, int width, int height);

public slots:
    bool onNotifyBroadcast(const QString& text);

private:
    KSendMyDevice() = default;
};
