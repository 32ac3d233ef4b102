#pragma once

#include "frame/common_js_api.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

class KVelkaBrowserWidgetBase;
class KVelkaMainWindow;
class KVelkaWorkAreaBrowser;
class KxWebViewJSContext;

/// The script object of the work-area page: the page calls these slots by name, each with its call's context, and
/// reads the answer's "result", a compact JSON text. Ids come from the page and are looked up afresh.
class KVelkaWorkAreaBrowserJsApi : public KVelkaCommonJSAPI
{
    Q_OBJECT
public:
    KVelkaWorkAreaBrowserJsApi(KVelkaWorkAreaBrowser* browser, KxWebViewContainer* container,
                               KVelkaBrowserWidgetBase* webView);
    ~KVelkaWorkAreaBrowserJsApi() override;

    /// Registers label sync's page API "softbus.common" for the same page, once.
    void initHandlers() override;

    /// Asks the page to reload its lists ("onRefreshCallback()").
    void refreshPage();
    /// Pushes label sync's devices and tags to the page.
    void refreshDeviceTags(const QString& json);

    /// The ids of the area's items, the area loaded first; empty for an unknown id.
    static QStringList getWorkAreaTagIds(const QString& workAreaId);
    /// The tag objects of the area, newest first.
    static QJsonArray buildTagArray(const QString& workAreaId);
    static void setSuccessResult(KxWebViewJSContext& context);
    static void setFailResult(KxWebViewJSContext& context);

signals:
    void queryClose();
    void querySetVisible(bool visible);

public slots:
    void setWebViewVisible(KxWebViewJSContext& context);
    void getWorkAreaList(KxWebViewJSContext& context);
    void getTagList(KxWebViewJSContext& context);
    void setWorkAreaCustomColor(KxWebViewJSContext& context);
    void openNewWindow(KxWebViewJSContext& context);
    void switchWorkAreaWindow(KxWebViewJSContext& context);
    void copyWorkArea(KxWebViewJSContext& context);
    void createWorkArea(KxWebViewJSContext& context);
    void closeWorkArea(KxWebViewJSContext& context);
    void renameWorkArea(KxWebViewJSContext& context);
    void renameWorkAreaDevice(KxWebViewJSContext& context);
    void removeWorkArea(KxWebViewJSContext& context);
    void moveTagToOtherWorkArea(KxWebViewJSContext& context);
    void moveTag(KxWebViewJSContext& context);
    void openTag(KxWebViewJSContext& context);
    void workAreaMoveTop(KxWebViewJSContext& context);
    void moveWorkArea(KxWebViewJSContext& context);
    void popupMenu(KxWebViewJSContext& context);
    void getGeomtry(KxWebViewJSContext& context);
    void setGeomtry(KxWebViewJSContext& context);
    void getAnchorPos(KxWebViewJSContext& context);
    void setHasOperation(KxWebViewJSContext& context);
    void getWorkSpaceMode(KxWebViewJSContext& context);
    void getOemDisableGlobalInfoCollect(KxWebViewJSContext& context);

private:
    KVelkaMainWindow* popupWindow() const;
    QWidget* popupTopLevel() const;

    QPointer<KVelkaBrowserWidgetBase> m_webView;
};
