#pragma once

#include "frame/work_area_records.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QVariantMap>

#include <memory>

class KVelkaCloseHandler;
class KVelkaMainWindow;
class KVelkaMenu;
class KVelkaSubPage;
class KVelkaTab;

/// The frame's side of the work-area add-on. It finds the add-on's exports (in the program itself, else in
/// libkvelkaworkarea.so beside the executable), makes the manager through them and from then on calls the manager's
/// invokable methods by name. Without the add-on every call does nothing and answers its neutral value.
class KVelkaWorkAreaManagerProxy : public QObject
{
    Q_OBJECT
public:
    explicit KVelkaWorkAreaManagerProxy(QObject* parent);
    ~KVelkaWorkAreaManagerProxy() override;

    /// The proxy of the running application, or null.
    static KVelkaWorkAreaManagerProxy* instance();

    /// Finds the exports and makes the manager. False, with `loadError` saying why, when there is no add-on.
    /// `libraryPath` replaces the library beside the executable.
    bool load(const QString& libraryPath = {});
    /// Deletes the manager through the add-on, which saves what it holds first.
    void unload();
    bool isLoaded() const;
    QString loadError() const;
    /// The add-on's manager, or null.
    QObject* manager() const;
    /// A new app entry object of the add-on, owned by the caller, which triggers it by name; null without one.
    QObject* createAppEntryObject() const;

    /// The add-on has brought back or bound a tab, so the start page no longer offers the last session.
    void setManualRecoverDone(bool done);
    bool isManualRecoverDone() const;
    /// The "Reopen documents at start" option.
    bool isAutoRecoverPage() const;
    void setAutoRecoverPage(bool on);

    void notifyMainWindowAdd(KVelkaMainWindow* window);
    bool notifyMainWindowRecover(KVelkaMainWindow* window);
    void notifyOnMainWindowAboutQueryClose(KVelkaMainWindow* window);
    /// The add-on's tree for closing the window, owned by the caller; null without the add-on.
    KVelkaCloseHandler* createMainWindowCloseHandler(KVelkaMainWindow* window);
    void notifyOnMainWindowAboutToClose(KVelkaMainWindow* window);
    void notifyOnCrash();
    void notifySettingsFileOverSize();
    void notifySubPageAboutActive(KVelkaSubPage* subPage);
    void addTabMenuWorkAreaAction(KVelkaMenu* menu, KVelkaTab* tab, const QVariantMap& postInfo);
    void addTabMenuPostInfo(KVelkaMenu* menu, KVelkaTab* tab, const QVariantMap& postInfo);
    /// The number of documents that the last session can bring back; `activeCount` those of its last work area.
    int getAllRecoverFileCount(int* activeCount);
    QStringList getAllRecoverFileList(int pageType);
    KVelkaWorkAreaData getWorkAreaData(KVelkaMainWindow* window);
    bool isDefaultWorkAreaWindow(KVelkaMainWindow* window);
    void notifyNewDefaultWorkAreaWindow(bool noShowToFront);
    void notifyUpdateWorkArea(KVelkaMainWindow* window, const QString& itemId);
    void notifyReCreateWorkArea(KVelkaMainWindow* window);
    void notifyCommandLineChanged();
    /// The start-up line waits for a sign-in: the add-on asks for one first.
    void notifyProcessStartupGuideLogin();
    /// Asks the device of "appId", "userId", "deviceId" in `params` how the document of "fileid", "ftype" and "uuid"
    /// stands. The cloud service's acknowledgement reaches `slot` of `receiver`; the answer comes as a label message
    /// (the manager's `sigFileLabelMessageNotice`). False when it was not sent.
    bool queryDocumentStatus(const QVariantMap& params, QObject* receiver, const QString& slot);
    /// Sends that device `cmd` ("relay_file" or "close_file") for the document, as `queryDocumentStatus` does.
    bool relayDocumentStatus(const QString& cmd, const QVariantMap& params, QObject* receiver, const QString& slot,
                             const QJsonObject& uploadConf);
    /// The work-area popup for the window, anchored at `anchor` (global); null when the add-on shows none.
    QObject* notifyPopup(KVelkaMainWindow* window, const QRect& anchor);
    void notifyPopoff(KVelkaMainWindow* window);

signals:
    void manualRecoverDoneChanged(bool done);

private:
    struct Exports;
    template<typename... Args>
    bool call(const char* method, QGenericReturnArgument result, Args... args) const;
    /// The exports of the program itself (the add-on's tests link its objects in), else those of the library.
    /// Null, with `loadError` saying why, when neither has them.
    std::unique_ptr<Exports> findExports(const QString& libraryPath);
    /// Makes the manager and finds it under the name that the add-on gives. Null, with `loadError` saying why, when
    /// the add-on names none or made none; it is deleted again then.
    QObject* startManager(const Exports& exports, QByteArray& name);
    void refuseLoad(const QString& reason);
    /// Hands the add-on's script object to the script core, when both are there.
    void registerScriptExtension(const Exports& exports);

    std::unique_ptr<Exports> m_exports;
    QPointer<QObject> m_manager;
    QString m_loadError;
    mutable QSet<QByteArray> m_missingMethods;
    bool m_manualRecoverDone = false;
    bool m_scriptExtensionRegistered = false;
};
