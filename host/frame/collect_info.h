#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>

/// Reports where documents were opened from. The events stay on this machine, in the suite's telemetry file.
class KVelkaOpenFileSourceInfoCollectMgr : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// `pageTypeName` such as "pageQor", `mode` "local" or "online", `info` further values such as "openSource".
    void sendDocOpenSourceInfo(const QString& pageTypeName, const QString& mode, const QVariantMap& info);
};

/// Reports what the start page showed.
class KVelkaCloudCollectInfoMgr : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// The older start-page events are wanted too: the suite switch "Legacy2DcInfoCollect".
    static bool isLegacy2DcInfoCollectEnable();

    /// An older start-page event: the names of what was shown, in order.
    void sendStartPageCollectInfo(const QStringList& shown);
    void sendStartPageCollectInfo(const QString& event, const QVariantMap& values);
};
