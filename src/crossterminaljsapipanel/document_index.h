#pragma once

#include <QHash>
#include <QString>
#include <QVector>

struct KVelkaWorkAreaRecoverItem;

/// Finds, among recorded documents kept in a list, the first one that is the same document as a given record, by
/// id, path, cloud file id or address: the entry that a walk of the list from its start would find first, without
/// walking it. Entries can be dropped; positions stay.
class KDocumentIndex
{
public:
    enum class Match {
        /// Any kind of page: a document reopened in another kind of page is still the same document.
        AnyPageType,
        /// The same kind of page too; the address does not count.
        SamePageType,
    };

    explicit KDocumentIndex(Match match)
        : m_match(match)
    {
    }

    /// Enters the record at the next position and answers that position.
    int append(const KVelkaWorkAreaRecoverItem& record);
    /// The entry at `position` no longer counts.
    void drop(int position);
    /// The first position that holds the same document, or -1.
    int find(const KVelkaWorkAreaRecoverItem& record) const;
    bool contains(const KVelkaWorkAreaRecoverItem& record) const { return find(record) >= 0; }

private:
    using Keys = QHash<QString, QVector<int>>;

    QString kind(const KVelkaWorkAreaRecoverItem& record) const;
    void enter(Keys& keys, const QString& key, int position);
    int first(const Keys& keys, const QString& key) const;

    Match m_match;
    Keys m_ids;
    Keys m_paths;
    Keys m_fileIds;
    Keys m_urls;
    QVector<bool> m_dropped;
};
