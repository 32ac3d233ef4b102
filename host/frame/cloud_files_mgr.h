#pragma once

#include "cloud/lumo_types.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>

class KVelkaMainWindow;
class KVelkaPage;
class KVelkaQorSubPage;

/// The cloud's documents in this frame: it downloads and opens them, takes them over from another device, and
/// uploads a cloud document each time it is saved, so that the cloud always holds its latest text and the document
/// can be handed on again.
class KVelkaCloudFilesMgr : public QObject
{
    Q_OBJECT

public:
    /// The open source of a hand-over proper.
    static constexpr auto kRelaySource = "workarea_relay";

    explicit KVelkaCloudFilesMgr(QObject* parent = nullptr);
    ~KVelkaCloudFilesMgr() override;

    /// Opens the cloud document that `info` names with "fileid" and "fileName". With "csource" "workarea_relay" it
    /// takes it over from the device that shows it ("appId", "userId", "deviceId", "deviceName", "uuid", "ftype":
    /// `KVelkaLabelRelay`) into a new page; any other source downloads and opens it. In `window`, else the current
    /// main window, else a new one. False when nothing could be started.
    bool downloadAndOpen(const QVariantMap& info, KVelkaMainWindow* window);

    using Downloaded = std::function<void(const QString& path, const QString& error)>;
    /// Fetches the cloud file into the signed-in user's cache folder under `fileName` (its last component only).
    /// `done` runs once, in `context`'s life, with the local path or with an error text.
    void download(const QString& fileId, const QString& fileName, QObject* context, Downloaded done);
    /// Opens the downloaded `path` as the cloud document `fileId` in the empty `page` and shows it in front once the
    /// event loop turns. Null when it cannot.
    KVelkaQorSubPage* openInPage(KVelkaPage* page, const QString& path, const QString& fileId);

    /// Sends the document's file, as last saved, to every other device of the user ("Send to my device"). False
    /// when it has no file yet or the request could not be sent.
    bool sendToMyDevices(KVelkaQorSubPage* document);

    Q_INVOKABLE void onFileInfo(bool ok, const QString& requestId, const qor::lumo::GetCloudFileInfoResult& result);
    Q_INVOKABLE void onUploadStarted(bool ok, const QString& requestId, const qor::lumo::LumoIpcResult& result);
    Q_INVOKABLE void onSentToDevices(bool ok, const QString& requestId, const qor::lumo::LumoIpcResult& result);

private:
    struct PendingDownload
    {
        QPointer<QObject> context;
        QString fileId;
        QString fileName;
        Downloaded done;
    };

    /// Uploads the saved document as the new text of its cloud file.
    void upload(KVelkaQorSubPage* document, const QString& path);
    void follow(KVelkaQorSubPage* document);

    QHash<QString, PendingDownload> m_downloads;
};
