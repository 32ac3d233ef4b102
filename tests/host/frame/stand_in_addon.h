#pragma once

#include "frame/work_area_records.h"

#include <QJsonObject>
#include <QObject>
#include <QRect>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class KVelkaCloseHandler;
class KVelkaMainWindow;
class KVelkaSubPage;
class QWidget;

/// A small add-on manager for the frame's tests: it notes each call the frame makes by name, with what the frame's
/// state was at that moment, and answers as the test sets it up. It also stands in for the add-on's panel manager and
/// soft-bus center, which the frame finds among the plug-in instance objects.
class StandInManager : public QObject
{
    Q_OBJECT
public:
    StandInManager();
    static StandInManager* instance();

    QStringList calls;
    int recoverableCount = 0;
    KVelkaWorkAreaData workAreaData;
    std::function<KVelkaCloseHandler*(KVelkaMainWindow*)> closeHandlerFactory;
    bool crossTerminalAvailable = true;

    Q_INVOKABLE void notifyMainWindowAdd(KVelkaMainWindow* window);
    Q_INVOKABLE bool notifyMainWindowRecover(KVelkaMainWindow* window);
    Q_INVOKABLE void notifySubPageAboutActive(KVelkaSubPage* subPage);
    Q_INVOKABLE void notifyOnMainWindowAboutQueryClose(KVelkaMainWindow* window);
    Q_INVOKABLE KVelkaCloseHandler* createMainWindowCloseHandler(KVelkaMainWindow* window);
    Q_INVOKABLE void notifyOnMainWindowAboutToClose(KVelkaMainWindow* window);
    Q_INVOKABLE void notifyOnCrash();
    Q_INVOKABLE void notifySettingsFileOverSize();
    Q_INVOKABLE int getAllRecoverFileCount(int* activeCount);
    Q_INVOKABLE QStringList getAllRecoverFileList(int pageType);
    Q_INVOKABLE KVelkaWorkAreaData getWorkAreaData(KVelkaMainWindow* window);
    Q_INVOKABLE QObject* notifyPopup(KVelkaMainWindow* window, QRect anchor);

    // The panel manager and the soft-bus center
    Q_INVOKABLE bool isCrossTerminalAvailable();
    Q_INVOKABLE QObject* popupCrossTerminalPanel(QWidget* button, QRect anchor, const QString& source,
                                                 const QVariantMap& extra);
    Q_INVOKABLE void setFlags(const QVariantMap& flags);

    // As the add-on does it for the frame's hand-overs: label messages to the device of "appId", "userId" and
    // "deviceId", and every label message that reaches this device as `sigFileLabelMessageNotice`.
    Q_INVOKABLE bool queryDocumentStatus(const QVariantMap& params, QObject* receiver, const QString& slot);
    Q_INVOKABLE bool relayDocumentStatus(const QString& cmd, const QVariantMap& params, QObject* receiver,
                                         const QString& slot, const QJsonObject& uploadConf);

signals:
    void sigFileLabelMessageNotice(const QString& text);

private:
    bool sendLabelMessage(const QJsonObject& message, const QVariantMap& params, QObject* receiver,
                          const QString& slot);
};

/// Whether the application and the sync-settings store were both still there when the frame deleted the manager.
bool standInDeletedBeforeTheStore();
