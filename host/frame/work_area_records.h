#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

/// The frame's record of one work area, as the add-on stores and exchanges it.
struct KVelkaWorkAreaData
{
    QString id;
    QString name;
    QString deviceType;
    QString deviceName;
    QString color;
    QString activeItemId;
    QString activeItemName;
    QString pid;
    QString lastPid;
    uint createDateTime = 0;
    uint lastRunDateTime = 0;
    int posIndex = -1;
    int newWorkAreaNumber = 0;
    bool isDefault = false;
    bool isNewCreate = false;
    bool forceSave = false;

    friend bool operator==(const KVelkaWorkAreaData&, const KVelkaWorkAreaData&) = default;
};

/// The frame's record of one document tab: enough to open the document again in a later run.
struct KVelkaWorkAreaRecoverItem
{
    QString id;
    QString title;
    int pageType = -1;
    int tabIndex = -1;
    QString suffix;
    QString filePath;
    QString fileSize;
    /// Further values by name. The store keeps each as text.
    QMap<QString, QVariant> extendMap;
    /// The page opens the document without taking the keyboard focus.
    bool bNoFocus = false;
    bool bCrash = false;
    bool bLock = false;
    /// 1 marks a window entry, which counts as stored without id or page type.
    int itemType = 0;
    int itemCount = 0;

    /// The cloud file id of the document, empty for a local one.
    QString fileId() const;
    /// The residual id of the window that a closed tab belonged to.
    QString relativeWorkAreaId() const;

    friend bool operator==(const KVelkaWorkAreaRecoverItem&, const KVelkaWorkAreaRecoverItem&) = default;
};
