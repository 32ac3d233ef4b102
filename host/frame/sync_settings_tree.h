#pragma once

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <optional>

/// One group of a sync-settings record: text keys, and child groups in the order they were first written. A value
/// whose copies share their data until one of them changes, so the writer thread can take a copy of a whole record
/// for nothing and never see a later change. Only the group cursor of the store's record creates and changes groups.
class SyncSettingsGroup
{
public:
    /// A group without keys and children. The store never keeps one below the root.
    bool isEmpty() const { return m_keys.isEmpty() && m_children.isEmpty(); }

    /// The value of the key, null when there is none.
    const QString* value(const QString& key) const;
    /// In the order of the names.
    QStringList keyNames() const;
    const QStringList& childNames() const { return m_childNames; }
    const SyncSettingsGroup* child(const QString& name) const;
    SyncSettingsGroup* child(const QString& name);
    /// The child of that name, appended when there is none.
    SyncSettingsGroup& ensureChild(const QString& name);

    /// False when the key held that value already.
    bool setValue(const QString& key, const QString& value);
    /// Drops the key and the child group of that name. False when there was neither.
    bool remove(const QString& name);
    /// Drops these child groups in one pass. False when there was none of them.
    bool removeChildren(const QSet<QString>& names);

    QJsonObject toJson() const;
    /// Nothing when the object is not one that `toJson` makes.
    static std::optional<SyncSettingsGroup> fromJson(const QJsonObject& object);

private:
    struct Key
    {
        QString name;
        QString value;
    };

    QVector<Key>::const_iterator findKey(const QString& name) const;
    void reindexChildren();

    /// Sorted by name. A group holds a few keys, and a copy that one change detaches costs one allocation.
    QVector<Key> m_keys;
    QStringList m_childNames;
    QVector<SyncSettingsGroup> m_children;
    QHash<QString, int> m_childIndex;
};
