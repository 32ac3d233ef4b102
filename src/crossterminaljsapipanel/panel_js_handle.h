#pragma once

#include "uikit/js_core.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>

class IJSExtentionObject;
class KThreadTaskPoster;
class KVelkaCrossTerminalPanelUtil;
class KVelkaMainWindow;
class KVelkaSubPage;
class KVelkaWorkArea;
class KVelkaWorkAreaItem;
struct KVelkaWorkAreaRecoverItem;

/// Serves the integrated panel's page: every call of its extension object lands here, and the page hears of
/// changes to the open and recently closed documents through the change event. One per process, a child of the
/// application.
class KVelkaCrossTerminalPanelJsHandle : public QObject
{
    Q_OBJECT

public:
    /// The page calls' shape: the extension object, the calling page, its arguments, the answer and an error text.
    /// Each answers 0 on success and 1 on failure, with the reason in `error`.
    using PageCall = qint32 (KVelkaCrossTerminalPanelJsHandle::*)(IJSExtentionObject*, const KJSContext&, KJSArguments,
                                                                  KJSVariant&, KJSVariant&);

    static constexpr qint32 kSucceeded = 0;
    static constexpr qint32 kFailed = 1;

    /// The handle, made on first use; null only without an application object.
    static KVelkaCrossTerminalPanelJsHandle* getInstance();

    /// Keeps the first event object it is given; the change event is pushed through it.
    void setPanelJsObjApiEvent(KJSApiEvent* apiEvent);
    /// The launcher that started the page; a null one is refused and logged.
    void setPanelUtil(KVelkaCrossTerminalPanelUtil* panelUtil);

    // The page's methods.
    qint32 addChangeListener(IJSExtentionObject* object, const KJSContext& context, KJSArguments arguments,
                             KJSVariant& result, KJSVariant& error);
    qint32 removeChangeListener(IJSExtentionObject* object, const KJSContext& context, KJSArguments arguments,
                                KJSVariant& result, KJSVariant& error);
    qint32 getCurrentTabList(IJSExtentionObject* object, const KJSContext& context, KJSArguments arguments,
                             KJSVariant& result, KJSVariant& error);
    qint32 updatePanelVisibleState(IJSExtentionObject* object, const KJSContext& context, KJSArguments arguments,
                                   KJSVariant& result, KJSVariant& error);
    qint32 getResidualWindowTabList(IJSExtentionObject* object, const KJSContext& context, KJSArguments arguments,
                                    KJSVariant& result, KJSVariant& error);
    qint32 openTab(IJSExtentionObject* object, const KJSContext& context, KJSArguments arguments, KJSVariant& result,
                   KJSVariant& error);
    qint32 closeTab(IJSExtentionObject* object, const KJSContext& context, KJSArguments arguments, KJSVariant& result,
                    KJSVariant& error);
    qint32 openFiles(IJSExtentionObject* object, const KJSContext& context, KJSArguments arguments, KJSVariant& result,
                     KJSVariant& error);

    /// Pushes the current lists to the page while it is shown.
    void notifyRefreshListData();
    bool isPanelShown() const { return m_CrossTerminalPanelShow; }

    /// The open tabs and the recently closed documents and windows, as the page reads them.
    QJsonObject generateWorkareaAndTagsJson();
    /// The documents of one recently closed window, in tab order; no keys when it cannot be read.
    QJsonObject generateResidualTagsJson(const QString& residualId);

    /// The locked tabs of the current main window (of all windows when there is none), newest first; their
    /// records land in `fixedItems` by item id.
    QJsonArray generateFixedAreaTagsJson(QMap<QString, KVelkaWorkAreaRecoverItem>& fixedItems);
    /// The records of the open document tabs of `window` (of every window when null).
    QList<KVelkaWorkAreaRecoverItem> getOpenedTabRecoverItems(KVelkaMainWindow* window, bool lockedOnly);
    /// The documents closed in the shared area of the "default" residual user.
    QList<QPointer<KVelkaWorkAreaItem>> getDefaultResidualItems();

    /// Removes the configuration files of closed windows that are no longer listed, on a worker thread.
    void removeInvalidWindowResidualCfgFile(const QStringList& residualUids);
    /// Forgets what is known of a window's configuration file; its record was just written anew.
    void removeInvalidResidualCfgFile(const QString& residualUid);

public slots:
    void onAboutToQuit();
    void onResidualRunComplete(const QStringList& residualUids);

private:
    explicit KVelkaCrossTerminalPanelJsHandle(QObject* parent);

    /// The main window that holds the calling page, else the current one.
    KVelkaMainWindow* getJsContextMainWindow(const KJSContext& context) const;
    /// The configuration file of a closed window; empty for an id that cannot name one.
    static QString residualCfgFilePath(const QString& residualUid);
    /// Whether the configuration file of a closed window is still there; remembers a missing one.
    bool isResidualCfgValid(const QString& residualUid);
    /// Whether the id is that of a shared list of closed documents, the residual user's or the "default" one.
    bool isSharedResidualArea(const QString& residualId) const;
    /// The residual area of a closed window, read from its record when needed; null when it has none.
    KVelkaWorkArea* findWindowResidualArea(const QString& residualId, const char* function);
    /// The icon key of the sub-page's kind, its icon fetched into the cache once.
    QString cacheTabIcon(KVelkaSubPage* subPage);

    KJSApiEvent* m_panelJsObjApiEvent = nullptr;
    KThreadTaskPoster* m_taskPoster = nullptr;
    QPointer<KVelkaCrossTerminalPanelUtil> m_panelUtil;
    bool m_CrossTerminalPanelShow = false;
    bool m_isQuitting = false;
    QMap<QString, QByteArray> m_tabIconCache;
    QMap<QString, bool> m_residualCfgValid;
    QMap<QString, bool> m_openedResidual;
    QMap<QString, bool> m_cleanedResidualUser;
};
