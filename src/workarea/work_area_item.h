#pragma once

#include "frame/work_area_records.h"

#include <QObject>
#include <QPointer>

class KVelkaSubPage;
class KVelkaWorkArea;

/// What may be done with an item. Cleared for embedded (OLE) documents, whose stored group the area then drops.
class KVelkaWorkAreaItemAbility : public QObject
{
public:
    explicit KVelkaWorkAreaItemAbility(QObject* parent = nullptr);

    bool isSerializable() const;
    void setSerializable(bool serializable);

private:
    bool m_serializable = true;
};

/// One document tab of a work area: the tab's record, kept across runs, and the sub-page that shows it while one
/// exists. An item outlives its tab: a closed tab's item becomes a residual (recently closed) one, and an item whose
/// document was not reopened waits in its area or among the manager's free items.
///
/// The members are spread over files by topic: work_area_item.cpp (the record, binding and the tab's signals),
/// work_area_item_closed.cpp (the tab has gone) and work_area_item_refresh.cpp (the record read from the tab).
class KVelkaWorkAreaItem : public QObject
{
    Q_OBJECT
public:
    explicit KVelkaWorkAreaItem(QObject* parent = nullptr);
    ~KVelkaWorkAreaItem() override;

    /// The work-area item id of the bound sub-page while there is one, else the record's id. Work areas key their
    /// items by it.
    QString getItemId() const;

    const KVelkaWorkAreaRecoverItem& getRecoverItem() const;
    void setRecoverItem(const KVelkaWorkAreaRecoverItem& record);

    /// Binds the item to a sub-page and follows its signals; null unbinds. Connections to an earlier sub-page go.
    void attach(KVelkaSubPage* subPage);
    KVelkaSubPage* getSubPage() const;

    /// The owning work area: set by the area that adds the item and cleared by the one that removes it.
    KVelkaWorkArea* getWorkArea() const;
    void setWorkArea(KVelkaWorkArea* area);

    KVelkaWorkAreaItemAbility* getAbility() const;

    /// Milliseconds since the epoch.
    qint64 getCreateTime() const;
    qint64 getLastAccessTime() const;
    /// Ignores times of 0 and below.
    void setLastAccessTime(qint64 time);
    /// The record's "lastClosedDateTime", else the last access time.
    qint64 getLastClosedDateTime() const;

    /// False keeps the item out of saving while residual saving is on, and out of the recently closed list.
    bool getSaveStatus() const;
    void setSaveStatus(bool save);
    /// True once the item is in its closed window's residual record, so that its tab's close does not list it again.
    bool isResidualSaved() const;
    void setResidualSaved(bool saved);
    /// The next `attach` activates its sub-page.
    void setDelayActivate(bool delay);

    /// Posts a delayed-update event; when the loop delivers it, `delayUpdateCacheFinished` follows.
    void postDelayUpdateEvent();

    bool event(QEvent* event) override;

signals:
    void beforeActivate(KVelkaWorkAreaItem* item);
    void activated(KVelkaWorkAreaItem* item);
    void queryDestroy(const QString& itemId);
    void delayUpdateCacheFinished(const QString& itemId);
    /// Offered to receivers by name; a closed tab reaches the residual list through the manager instead.
    void residualItemAddRequest(const QString& itemId);
    /// The document changed in a way that its area must save.
    void persistCache();

public slots:
    void onSubPageActivated();
    void onSubPageBeforeActivate();
    void onSubPageDestroy(QObject* subPage);
    void onOpenFinished();
    /// Refreshes the record from the bound sub-page; the map is not read, so it is also called directly.
    void onQueryDocInfoUpdated(const QMap<QString, QString>& info = {});
    void onAfterSave(bool success, const QString& path);
    void onWindowTitleChanged(const QString& title);
    void onDocPathChanged();
    void onCloudFileOnReadingModeChanged(bool readingMode);

private:
    KVelkaWorkAreaRecoverItem m_record;
    QPointer<KVelkaSubPage> m_subPage;
    QPointer<KVelkaWorkArea> m_workArea;
    KVelkaWorkAreaItemAbility* m_ability = nullptr;
    bool m_delayActivate = false;
    bool m_residualSaved = false;
    bool m_saveStatus = true;
    qint64 m_createTime = 0;
    qint64 m_lastAccessTime = 0;
};
