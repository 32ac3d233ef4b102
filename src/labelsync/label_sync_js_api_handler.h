#pragma once

#include "cloud/lumo_types.h"
#include "uikit/web_view_js_api_handler.h"

#include <QMap>
#include <QString>

class KxWebViewJSContext;

/// The page API "softbus.common" of the device pages: the user's devices and the documents open on them, opening
/// such a document here, renaming a device, forcing one offline, adding a phone, and the page's switches. The
/// work-area page and the cross-terminal panel's page each register one.
class KLabelSyncJSApiHandler : public KxWebViewJSApiHandler
{
    Q_OBJECT

public:
    using LumoIpcResult = qor::lumo::LumoIpcResult;

    KLabelSyncJSApiHandler(QObject* parent, KxWebViewAsynJSObject* jsObject);
    ~KLabelSyncJSApiHandler() override;

signals:
    /// The page's popup or panel is to close.
    void queryClose();

public slots:
    void getSoftbussDeviceAndTags(KxWebViewJSContext& context);
    void network(KxWebViewJSContext& context);
    void offlineDevice(KxWebViewJSContext& context);
    void isShowLabelsyncPage(KxWebViewJSContext& context);
    void getStorageSize(KxWebViewJSContext& context);
    void openSoftbussDeviceTag(KxWebViewJSContext& context);
    void renameSoftbussDevice(KxWebViewJSContext& context);
    void addMobileDevice(KxWebViewJSContext& context);
    void queryObtainLabelTimeout(KxWebViewJSContext& context);
    void getSoftbussDeviceAndTagsData(KxWebViewJSContext& context);
    void getCloudStorage(KxWebViewJSContext& context);
    void getLastestActivateTagInfo(KxWebViewJSContext& context);

    bool onOfflineSoftBussDeviceCallBack(bool ok, const QString& requestId, const LumoIpcResult& result);
    void onLogoutRemoteDeviceCallBack(bool ok, const QString& requestId, const LumoIpcResult& result);
    void onNotifyRenameResult(const QString& deviceId, bool success);
    void onNotifyJsRefreshCloudStorageData(const QString& json);
    void onNotifyActivateTagInfoChange(const QString& text);

private:
    bool logoutRemoteDevice(const QString& deviceId);
    /// Pushes one event to the page; false when the page has no event handler.
    bool pushEvent(const QString& name, const QString& json);

    /// Request id of a force-offline request to the device it concerns.
    QMap<QString, QString> m_offlineRequests;
};
