#pragma once

#include "cloud/lumo_types.h"
#include "uikit/web_view_js_api_handler.h"
#include "uikit/web_view_js_context.h"

#include <QMap>

class KxWebViewAsynJSObject;

namespace KDeviceCenter::External {

/// The page name space "devicecenter.external": asks the cloud service to support, show, hide or close its device
/// centre, and answers the page when the service replies.
class KDeviceCenterJSHandler : public KxWebViewJSApiHandler
{
    Q_OBJECT

public:
    KDeviceCenterJSHandler(QObject* parent, KxWebViewAsynJSObject* jsObject);
    ~KDeviceCenterJSHandler() override;

public slots:
    void support(KxWebViewJSContext& context);
    void show(KxWebViewJSContext& context);
    void hide(KxWebViewJSContext& context);
    void close(KxWebViewJSContext& context);
    void onRequestResult(bool ok, const QString& requestId, const qor::lumo::LumoIpcResult& result);

private:
    void sendRequest(const QMap<QString, QString>& arguments, KxWebViewJSContext& context);
    QString requestDeviceCenter(const QMap<QString, QString>& arguments);

    /// The calls waiting for their reply, by request id.
    QMap<QString, KxWebViewJSContext> m_pending;
};

} // namespace KDeviceCenter::External
