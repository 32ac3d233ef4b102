#pragma once

#include <QString>
#include <QVariant>

/// Values that the suite and other vendors leave for each other outside any settings file of the suite's own:
/// per-user ones and machine-wide ones. A key may name groups with "/". An absent value gives `defaultValue`; a
/// per-user read falls back on the machine-wide value.
QVariant readUserRegistryValue(const QString& organization, const QString& application, const QString& key,
                               const QVariant& defaultValue = {});
QVariant readSystemRegistryValue(const QString& organization, const QString& application, const QString& key,
                                 const QVariant& defaultValue = {});
