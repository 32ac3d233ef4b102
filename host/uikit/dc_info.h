#pragma once

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>

/// The data-collection service. Events stay on this machine: each is one JSON line in `<home>/telemetry/events.log`
/// ({"time", "name", "values"}). Any thread may post.
class KDcInfoC : public QObject
{
    Q_OBJECT

public:
    explicit KDcInfoC(QObject* parent = nullptr);
    ~KDcInfoC() override;

    /// The application's service; null without a `KCoreApplication`.
    static KDcInfoC* instance();

    /// Records an event with a chance of `probability` (1 records every one). `category` and `priority` are
    /// recorded with it; `immediate` writes it before returning.
    void postGeneralEvent(const QString& name, const QHash<QString, QString>& values, int category = 0,
                          int priority = 0, double probability = 1.0, bool immediate = false);
    void postGeneralEvent(const QString& name, const QMap<QString, QString>& values, int category = 0, int priority = 0,
                          double probability = 1.0, bool immediate = false);
};

/// Facts about this machine as the suite's services know it.
class KDcInfoCDetail
{
public:
    /// This device's id: the one that the device bus lists it under. It stays with the home.
    static QString getHdid3();
};
