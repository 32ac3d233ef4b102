#pragma once

#include "cloud/lumo_types.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

#include <chrono>

class KVelkaQorPage;
class KVelkaRelayProgress;

/// Takes a document over from another device of the user, into a page that waits for it. It asks the device how the
/// document stands, has it hand the document over (saved and uploaded, or only closed when the cloud has its text
/// already), downloads what arrived and opens it where the user left it. The device's answers come as label
/// messages through the add-on; a call's own reply only says that the cloud service took the message.
class KVelkaLabelRelay : public QObject
{
    Q_OBJECT

public:
    /// How long the other device may stay silent before the hand-over gives up.
    static constexpr std::chrono::milliseconds kSilenceLimit{30000};

    enum class Stage {
        Asking,
        HandingOver,
        Downloading,
        Done,
        Failed,
    };
    Q_ENUM(Stage)

    /// `request`: "appId", "userId", "deviceId" and "deviceName" of the device; "uuid" of its page, "fileid" and
    /// "ftype" of the document's label, and "fileName".
    KVelkaLabelRelay(KVelkaQorPage* page, const QVariantMap& request);
    ~KVelkaLabelRelay() override;

    void start();
    bool isRunning() const;
    /// The document's name, a file name of its own whatever the other device sent.
    QString fileName() const;
    /// The time-out; `kSilenceLimit` unless a test shortens it.
    void setSilenceLimit(std::chrono::milliseconds limit);

    Q_INVOKABLE void onQueryAcknowledged(bool ok, const QString& requestId, const qor::lumo::LumoIpcResult& result);
    Q_INVOKABLE void onHandOverAcknowledged(bool ok, const QString& requestId, const qor::lumo::LumoIpcResult& result);

signals:
    /// The document is open in the page, or `message` says why not.
    void finished(bool ok, const QString& message);

private slots:
    /// A label message that another device sent to this one.
    void onLabelMessage(const QString& text);

private:
    void onFileStatus(const QJsonObject& data);
    void onHandOverAnswer(const QString& cmd, const QJsonObject& data);
    void onUpload(const QString& cmd, const QJsonObject& data);
    void askToHandOver(const char* cmd);
    void download(const QString& fileId);
    void open(const QString& path, const QString& fileId);
    void advance(Stage stage, int progress, const QString& text);
    void fail(const QString& reason);
    void acknowledged(bool ok, const qor::lumo::LumoIpcResult& result);
    QVariantMap documentParams() const;
    bool concernsThisDocument(const QJsonObject& data) const;

    QPointer<KVelkaQorPage> m_page;
    QVariantMap m_request;
    QString m_fileName;
    QString m_deviceName;
    Stage m_stage = Stage::Asking;
    /// Where the user was in the document on the other device; -1 when it did not say.
    int m_position = -1;
    QTimer m_silence;
    QList<QMetaObject::Connection> m_connections;
    QPointer<KVelkaRelayProgress> m_window;
};
