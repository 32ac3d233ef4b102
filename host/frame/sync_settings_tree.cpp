#include "frame/sync_settings_tree.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// A group is {"keys": {key: text}, "groups": [{"name": name, "keys": ..., "groups": ...}]}: an array, since the order
// of the child groups is part of the record and a JSON object keeps none.
constexpr auto kKeys = "keys";
constexpr auto kGroups = "groups";
constexpr auto kName = "name";

/// Key names repeat across groups (every document of a record has the same dozen keys). Groups hold one shared copy
/// of each name, so that a lookup compares against a few strings that stay in the cache rather than against a copy
/// of its own in every group. The pool is per thread, as the reading of a record may happen off the GUI thread, and
/// stops growing at a size that no record format comes near.
QString sharedKeyName(const QString& name)
{
    constexpr int kMaxNames = 4096;
    thread_local QSet<QString> names;
    if (const auto found = names.constFind(name); found != names.constEnd())
        return *found;
    if (names.size() < kMaxNames)
        names.insert(name);
    return name;
}

} // namespace

const QString* SyncSettingsGroup::value(const QString& key) const
{
    const auto found = findKey(key);
    return found != m_keys.constEnd() && found->name == key ? &found->value : nullptr;
}

QStringList SyncSettingsGroup::keyNames() const
{
    QStringList names;
    names.reserve(m_keys.size());
    for (const Key& key : m_keys)
        names.append(key.name);
    return names;
}

QVector<SyncSettingsGroup::Key>::const_iterator SyncSettingsGroup::findKey(const QString& name) const
{
    return std::lower_bound(m_keys.constBegin(), m_keys.constEnd(), name,
                            [](const Key& key, const QString& wanted) { return key.name < wanted; });
}

const SyncSettingsGroup* SyncSettingsGroup::child(const QString& name) const
{
    const auto found = m_childIndex.constFind(name);
    return found == m_childIndex.constEnd() ? nullptr : &m_children.at(*found);
}

SyncSettingsGroup* SyncSettingsGroup::child(const QString& name)
{
    const auto found = m_childIndex.constFind(name);
    return found == m_childIndex.constEnd() ? nullptr : &m_children[*found];
}

SyncSettingsGroup& SyncSettingsGroup::ensureChild(const QString& name)
{
    if (SyncSettingsGroup* existing = child(name))
        return *existing;
    m_childIndex.insert(name, m_children.size());
    m_childNames.append(name);
    m_children.append(SyncSettingsGroup());
    return m_children.last();
}

bool SyncSettingsGroup::setValue(const QString& key, const QString& value)
{
    const auto found = findKey(key);
    const int index = int(found - m_keys.constBegin());
    if (found == m_keys.constEnd() || found->name != key) {
        m_keys.insert(index, {sharedKeyName(key), value});
        return true;
    }
    if (found->value == value)
        return false;
    m_keys[index].value = value;
    return true;
}

bool SyncSettingsGroup::remove(const QString& name)
{
    const auto found = findKey(name);
    const bool hadKey = found != m_keys.constEnd() && found->name == name;
    if (hadKey)
        m_keys.remove(int(found - m_keys.constBegin()));
    const bool hadChild = m_childIndex.contains(name);
    if (hadChild)
        removeChildren({name});
    return hadKey || hadChild;
}

bool SyncSettingsGroup::removeChildren(const QSet<QString>& names)
{
    const int before = m_children.size();
    int kept = 0;
    for (int index = 0; index < before; ++index) {
        if (names.contains(m_childNames.at(index)))
            continue;
        if (kept != index) {
            m_childNames[kept] = m_childNames.at(index);
            m_children[kept] = m_children.at(index);
        }
        ++kept;
    }
    if (kept == before)
        return false;
    m_childNames.erase(m_childNames.begin() + kept, m_childNames.end());
    m_children.resize(kept);
    reindexChildren();
    return true;
}

void SyncSettingsGroup::reindexChildren()
{
    m_childIndex.clear();
    m_childIndex.reserve(m_childNames.size());
    for (int index = 0; index < m_childNames.size(); ++index)
        m_childIndex.insert(m_childNames.at(index), index);
}

QJsonObject SyncSettingsGroup::toJson() const
{
    QJsonObject object;
    if (!m_keys.isEmpty()) {
        QJsonObject keys;
        for (const Key& key : m_keys)
            keys.insert(key.name, key.value);
        object.insert(kKeys, keys);
    }
    if (!m_children.isEmpty()) {
        QJsonArray groups;
        for (int index = 0; index < m_children.size(); ++index) {
            QJsonObject group = m_children.at(index).toJson();
            group.insert(kName, m_childNames.at(index));
            groups.append(group);
        }
        object.insert(kGroups, groups);
    }
    return object;
}

std::optional<SyncSettingsGroup> SyncSettingsGroup::fromJson(const QJsonObject& object)
{
    SyncSettingsGroup group;
    const QJsonValue keys = object.value(kKeys);
    if (!keys.isUndefined() && !keys.isObject())
        return {};
    const QJsonObject keyObject = keys.toObject();
    // A JSON object iterates in the order of its keys.
    group.m_keys.reserve(keyObject.size());
    for (auto key = keyObject.constBegin(); key != keyObject.constEnd(); ++key) {
        if (!key.value().isString() || key.key().isEmpty())
            return {};
        group.m_keys.append({sharedKeyName(key.key()), key.value().toString()});
    }

    const QJsonValue groups = object.value(kGroups);
    if (!groups.isUndefined() && !groups.isArray())
        return {};
    for (const QJsonValue entry : groups.toArray()) {
        const QString name = entry.toObject().value(kName).toString();
        if (!entry.isObject() || name.isEmpty() || group.m_childIndex.contains(name))
            return {};
        std::optional<SyncSettingsGroup> child = fromJson(entry.toObject());
        if (!child)
            return {};
        if (!child->isEmpty())
            group.ensureChild(name) = std::move(*child);
    }
    return group;
}
