#pragma once

#include "cloud/lumo_types.h"
#include "uikit/web_view_js_api_handler.h"

#include <QJsonObject>
#include <QPointer>
#include <QSharedPointer>

class KVelkaCrossTerminalJsWrapper;
class KVelkaCrossTerminalPanelSubWidget;
class KVelkaMainWindow;
class KVelkaPage;
class KVelkaSubPage;
class KVelkaWorkAreaSettings;
class KxWebViewJSContext;

/// The methods of "crossterminal.common" through which the first-generation panel's page lists and edits the local
/// work areas and their tabs, reaches the transfer features and the discovery service, and opens the child view
/// beside the panel. Ids and texts come from the page and are looked up afresh on each call; answers are written
/// into the call's context (see `panel_js_answers.h`).
class KVelkaCrossTerminalJsApi : public KxWebViewJSApiHandler
{
    Q_OBJECT

public:
    /// Made by the wrapper's `initHandlers`, with the wrapper as parent and page object.
    explicit KVelkaCrossTerminalJsApi(KVelkaCrossTerminalJsWrapper* wrapper);
    ~KVelkaCrossTerminalJsApi() override;

    /// Pass label sync's texts on to the page unchanged.
    void notifyJsRefreshDevices(const QString& json);
    void notifyJsRefreshTags(const QString& json);
    /// Push the work-area lists: on every show of the panel, and when a work area changed.
    void notifyJsRefreshWebContainer();
    void notifyJsRefreshWorkareaData();

    /// The child view beside the panel, or null before the first "showSubWidget".
    KVelkaCrossTerminalPanelSubWidget* getSubWidget() const;

    /// {"open": areas shown in a window, "close": the others}; hidden, empty, non-default areas are removed.
    QJsonObject generateWorkareaAndTagsJson() const;

signals:
    void queryClose();
    void sigBrowserLoadFinished();
    void sigReloadUrl();

public slots:
    void getWorkareaAndTagsList(KxWebViewJSContext& context);
    void closeWorkArea(KxWebViewJSContext& context);
    void showTransferHelper(KxWebViewJSContext& context);
    void isTransferHelperAvailable(KxWebViewJSContext& context);
    void isFileLabelSyncAvailable(KxWebViewJSContext& context);
    void openTag(KxWebViewJSContext& context);
    void closeWorkAreaTag(KxWebViewJSContext& context);
    void pageReady(KxWebViewJSContext& context);
    void reloadUrl(KxWebViewJSContext& context);
    void openUrlInQor(KxWebViewJSContext& context);
    void createWorkArea(KxWebViewJSContext& context);
    void removeWorkArea(KxWebViewJSContext& context);
    void renameWorkArea(KxWebViewJSContext& context);
    void switchWorkArea(KxWebViewJSContext& context);
    void forceSaveWorkArea(KxWebViewJSContext& context);
    void popupMenu(KxWebViewJSContext& context);
    void isFirstRelayLabel(KxWebViewJSContext& context);
    void showFirstRelayWidget(KxWebViewJSContext& context);
    void getCrossTerminalSource(KxWebViewJSContext& context);
    void openRoamingDeviceDir(KxWebViewJSContext& context);
    void previewTagStart(KxWebViewJSContext& context);
    void previewTagEnd(KxWebViewJSContext& context);
    void dragWorkarea(KxWebViewJSContext& context);
    void showSubWidget(KxWebViewJSContext& context);
    void closeSubWidget(KxWebViewJSContext& context);
    void multiDeviceTransferActionSwitch(KxWebViewJSContext& context);
    void getDiscoverServiceSwitch(KxWebViewJSContext& context);
    void enableDiscoverService(KxWebViewJSContext& context);
    void lookReceiveFile(KxWebViewJSContext& context);
    void isFirstEnableDiscoverService(KxWebViewJSContext& context);
    void showFirstEnableDiscoverServiceDlg(KxWebViewJSContext& context);
    void getRemoteAddMobileDeviceEmergencySwitch(KxWebViewJSContext& context);
    void isDarkSkin(KxWebViewJSContext& context);
    // The page calls these; there is nothing for them to do.
    void retrieveContainerSize(KxWebViewJSContext& context);
    void addEditMenu(KxWebViewJSContext& context);
    void removeEditMenu(KxWebViewJSContext& context);
    void openCloudManageSpace(KxWebViewJSContext& context);
    void modifyPanelHeight(KxWebViewJSContext& context);

    void onPanelHide();
    void onGetCloudFileInfo(bool ok, const QString& requestId, const qor::lumo::GetCloudFileInfoResult& result);
    void onLiteContentDlgFinish(int result);
    void onShowDeviceCenter();

private:
    void pushEvent(const QString& name, const QString& json, const char* caller) const;
    /// The panel window that shows the page, or null.
    QWidget* panel() const;
    /// The frame window of the panel's anchor, or null.
    KVelkaMainWindow* panelMainWindow() const;
    /// The start page of the panel's window, or null with a log line naming the missing link.
    KVelkaPage* panelStartPage(const QString& caller) const;

    bool isCurrentVelkaMainWindow(const QString& workAreaId) const;
    KVelkaSubPage* getCurrentSubPage() const;
    bool showTag(const QString& workAreaId, const QString& tagId);

    bool openRoamingDeviceDir(const QString& uuid);
    bool isFirstRelayLabel() const;
    void enableDiscoverService(bool on);

    KVelkaCrossTerminalJsWrapper* m_wrapper;
    QSharedPointer<KVelkaWorkAreaSettings> m_settings;
    QPointer<KVelkaSubPage> m_lastSubPage;
    QPointer<KVelkaCrossTerminalPanelSubWidget> m_subWidget;
    QPointer<QWidget> m_panel;
};
