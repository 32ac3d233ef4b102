/*
 * Compares the document index with the plain list walks it has to agree with, over 40 rounds of
 * random records. In each round two indexes, one per match mode, and a list of items are filled in
 * the same order, so a position means the same record in all of them. After some drops, 60 random
 * probes must get the same answer from index and walk, including which of several matching entries
 * comes first.
 */
#include "crossterminaljsapipanel/document_index.h"

#include "workarea/cross_terminal_util.h"
#include "workarea/record_keys.h"
#include "workarea/work_area_item.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <random>

namespace {

/// Records that share ids, paths (also as paths of another system in another case), cloud ids and addresses in
/// many ways, some of them empty.
KVelkaWorkAreaRecoverItem randomRecord(std::mt19937& random)
{
    // Answers 0 to count - 1. The sequence of std::mt19937 is fixed by the standard, so one seed
    // gives the same records on each platform.
    const auto pick = [&](int count) { return int(random() % unsigned(count)); };
    KVelkaWorkAreaRecoverItem record;
    // Twelve possible ids for thirty records make duplicates certain to be tried, and about a
    // quarter of the records have no id.
    if (pick(4) != 0)
        record.id = QString::number(pick(12));
    record.pageType = pick(3) == 0 ? 11 : 3;
    // Cases 1 and 2 spell the same six files with other slashes and letter case; the two remaining
    // values share the plain Unix path.
    switch (pick(5)) {
    case 0:
        break;
    case 1:
        record.filePath = QStringLiteral("C:\\Docs\\File%1.txt").arg(pick(6));
        break;
    case 2:
        record.filePath = QStringLiteral("c:/docs/file%1.TXT").arg(pick(6));
        break;
    default:
        record.filePath = QStringLiteral("/docs/file%1.txt").arg(pick(6));
    }
    if (pick(3) == 0)
        record.extendMap.insert(RecordKey::kFileId, QString::number(pick(6)));
    if (pick(4) == 0)
        record.extendMap.insert(RecordKey::kUrl, QStringLiteral("https://example.org/%1").arg(pick(4)));
    return record;
}

} // namespace

TEST(DocumentIndex, FindsWhatAWalkOfTheListFindsFirstAlsoAfterDrops)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    std::mt19937 random(20260101);
    for (int round = 0; round < 40; ++round) {
        QList<KVelkaWorkAreaRecoverItem> records;
        // `owned` keeps the items alive for the round, while `items` only watches them through
        // QPointers.
        std::vector<std::unique_ptr<KVelkaWorkAreaItem>> owned;
        QList<QPointer<KVelkaWorkAreaItem>> items;
        KDocumentIndex anyType(KDocumentIndex::Match::AnyPageType);
        KDocumentIndex sameType(KDocumentIndex::Match::SamePageType);
        for (int i = 0; i < 30; ++i) {
            records.append(randomRecord(random));
            owned.push_back(std::make_unique<KVelkaWorkAreaItem>());
            owned.back()->setRecoverItem(records.last());
            items.append(owned.back().get());
            anyType.append(records.last());
            sameType.append(records.last());
        }
        // Dropped entries are gone from the walk as their items are.
        for (int drop = 0; drop < 5; ++drop) {
            // The same position may come up twice, so a repeated drop must do no harm. Dropping
            // leaves a gap and shifts nothing, just as the item is set to null and not removed.
            const int position = int(random() % 30);
            anyType.drop(position);
            items[position] = nullptr;
        }
        // Nothing is dropped from `sameType`, so its counterpart is the full list.
        QList<KVelkaWorkAreaRecoverItem> kept = records;
        for (int i = 0; i < 60; ++i) {
            const KVelkaWorkAreaRecoverItem probe = randomRecord(random);
            KVelkaWorkAreaItem* found = nullptr;
            const bool walked = KCrossTerminalUtil::findWorkAreaItem(probe, items, &found);
            const int position = anyType.find(probe);
            ASSERT_EQ(position >= 0, walked) << round << " " << i;
            if (walked) {
                // Finding some match is not enough: with shared ids and paths several entries can
                // fit, and the position must be that of the item the walk meets first.
                EXPECT_EQ(items.value(position), found) << round << " " << i;
            }
            EXPECT_EQ(sameType.contains(probe), KCrossTerminalUtil::isRecoverItemInList(probe, kept))
                << round << " " << i;
        }
    }
}
