#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

/// One value of a remote configuration record.
struct KRemoteConfigValue
{
    enum Kind : qint32 {
        Boolean = 0,
        Number = 1,
    };

    qint32 kind = Boolean;
    bool boolValue = false;
    double numberValue = 0;
    /// How far a number may lie from a whole one and still count as one.
    double tolerance = 1e-6;
};

/// A child node of a record: its values by key.
struct KRemoteConfigChild
{
    QMap<QString, KRemoteConfigValue> values;
};

/// The remote configuration of one numeric id.
struct KRemoteConfigData
{
    qint64 id = 0;
    QList<std::shared_ptr<KRemoteConfigChild>> childs;
};

/// The suite's remote feature configuration: records by numeric id, which the service holds once its
/// initialisation has finished. The records come from the "remoteConfig" section of the suite's configuration file:
/// `remoteConfig/<id>/<key>` holds a boolean ("true", "false") or a number. The service becomes ready after
/// `remoteConfig/readyDelayMSec` (default 0) on the event loop, so readers must be ready for it to be late. GUI
/// thread only.
class KRemoteConfig : public QObject
{
    Q_OBJECT

public:
    explicit KRemoteConfig(QObject* parent = nullptr);
    ~KRemoteConfig() override;

    /// The service of the running application, or null.
    static KRemoteConfig* getInstance();

    bool hasInitFinished() const;
    /// Calls `slot` of `receiver` by name ("1onRemoteCfgInited()", as `SLOT` writes it, or the bare
    /// "onRemoteCfgInited()") when the initialisation finishes; nothing for a receiver that is gone by then.
    void addInitFinishedWatch(QObject* receiver, const char* slot);

    /// The record of `id`; null when the service has none, or before its initialisation has finished.
    std::shared_ptr<KRemoteConfigData> getData(qint64 id) const;
    /// The record of `id` in the group `group`; the configuration file keeps a single group, so `group` only names
    /// the caller's kind of record.
    std::shared_ptr<KRemoteConfigData> getData(qint64 group, qint64 id) const;

    /// Reads the records now and tells the watchers, as the end of the initialisation does.
    void finishInit();

signals:
    void initFinished();

private:
    struct Watch
    {
        QPointer<QObject> receiver;
        QByteArray method;
    };

    QMap<qint64, std::shared_ptr<KRemoteConfigData>> m_records;
    QList<Watch> m_watches;
    bool m_initFinished = false;
};
