#pragma once

#include "workarea/log.h"

#include <QJsonObject>
#include <QString>

#include <functional>

class KVelkaSubPage;
class QObject;

// What the label-sync sources share among themselves.

namespace LabelSync {

/// Walks the items of a cloud-service broadcast as label sync reads it: the text begins with "act=broadcast&" in any
/// letter case; each item is split at its first "=", so a value keeps further "=" (Base64 padding) without any
/// "force=true"; items without "=" or with an empty value are skipped. False when the prefix or the items are
/// missing. The shared broadcast parser of the device bus reads differently on purpose.
bool forEachBroadcastItem(const QString& text,
                          const std::function<void(const QString& key, const QString& value)>& visit);

/// The object of a JSON text; an empty one, with a log line under `tag` naming `context`, for anything else.
QJsonObject parseJsonText(const QString& text, const QString& context, LogTag tag);
/// The member `key` of `object` as text; empty when it is missing or no text.
QString textOf(const QJsonObject& object, const char* key);
/// Whether a label message's command is `name`, in any letter case.
bool sameCommand(const QString& cmd, const char* name);

/// The text answer of a page method that the frame offers by name, with no argument or one text; empty when the
/// object has no such method.
QString callPageMethod(QObject* page, const char* method);
QString callPageMethod(QObject* page, const char* method, const QString& argument);

/// The first live sub-page, over the main windows in the application's order and their tabs in tab order, that
/// `match` accepts; null when none does or there is no application.
KVelkaSubPage* findSubPage(const std::function<bool(KVelkaSubPage*)>& match);

/// The cloud setting "usercenter"/"devices"/"softbuss_file_label" (default on), read once per process: whether
/// documents of this process carry labels at all.
bool isFileLabelSyncEnabled();

} // namespace LabelSync
