#pragma once

#include <QList>
#include <QString>

#include <functional>

/// One key of a remote configuration record and the field it fills: a boolean, or a whole number of 32 bits.
struct KRemoteRecordKey
{
    const char* key;
    bool* flag = nullptr;
    qint32* number = nullptr;
};

class KRemoteConfig;
class QObject;

/// Loads now when the configuration is ready, else has it call `receiver`'s slot `onRemoteCfgInited()` once it is;
/// `function` names the caller in the log line.
void loadWhenRemoteConfigReady(KRemoteConfig& config, QObject* receiver, const QString& function,
                               const std::function<void()>& load);

/// Reads the keys of the record `id` into their fields. A value of the wrong kind, or a number that is not whole
/// within its tolerance, leaves its field alone. False, with a log line under `function`'s name, when there is no
/// configuration, no such record or nothing in it; the fields then stay as they are. `taken` lists the keys read.
bool readRemoteRecord(qint64 id, const QList<KRemoteRecordKey>& keys, const QString& function,
                      QList<QString>* taken = nullptr);
