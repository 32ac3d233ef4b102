#include "crossterminaljsapipanel/document_index.h"

#include "frame/work_area_records.h"
#include "platform/paths.h"
#include "workarea/record_keys.h"

#include <algorithm>

QString KDocumentIndex::kind(const KVelkaWorkAreaRecoverItem& record) const
{
    return m_match == Match::SamePageType ? QString::number(record.pageType) + QLatin1Char(':') : QString();
}

void KDocumentIndex::enter(Keys& keys, const QString& key, int position)
{
    keys[key].append(position);
}

int KDocumentIndex::first(const Keys& keys, const QString& key) const
{
    const auto found = keys.constFind(key);
    if (found == keys.constEnd())
        return -1;
    // Positions were entered in rising order.
    for (const int position : *found) {
        if (!m_dropped.at(position))
            return position;
    }
    return -1;
}

int KDocumentIndex::append(const KVelkaWorkAreaRecoverItem& record)
{
    const int position = m_dropped.size();
    m_dropped.append(false);
    const QString prefix = kind(record);
    if (!record.id.isEmpty())
        enter(m_ids, prefix + record.id, position);
    if (!record.filePath.isEmpty())
        enter(m_paths, prefix + pathIdentity(record.filePath), position);
    if (const QString fileId = record.fileId(); !fileId.isEmpty())
        enter(m_fileIds, prefix + fileId, position);
    if (m_match == Match::AnyPageType) {
        if (const QString url = record.extendMap.value(RecordKey::kUrl).toString(); !url.isEmpty())
            enter(m_urls, url, position);
    }
    return position;
}

void KDocumentIndex::drop(int position)
{
    if (position >= 0 && position < m_dropped.size())
        m_dropped[position] = true;
}

int KDocumentIndex::find(const KVelkaWorkAreaRecoverItem& record) const
{
    const QString prefix = kind(record);
    int best = -1;
    const auto consider = [&](int position) {
        if (position >= 0 && (best < 0 || position < best))
            best = position;
    };
    if (!record.id.isEmpty())
        consider(first(m_ids, prefix + record.id));
    if (!record.filePath.isEmpty())
        consider(first(m_paths, prefix + pathIdentity(record.filePath)));
    if (const QString fileId = record.fileId(); !fileId.isEmpty())
        consider(first(m_fileIds, prefix + fileId));
    if (m_match == Match::AnyPageType) {
        if (const QString url = record.extendMap.value(RecordKey::kUrl).toString(); !url.isEmpty())
            consider(first(m_urls, url));
    }
    return best;
}
