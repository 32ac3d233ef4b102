#include "workarea/group_guard.h"

#include "frame/sync_settings.h"

#include <gmock/gmock.h>

namespace {

// Records the moves of the group cursor.
class CursorRecord : public ISyncSettingsData
{
public:
    QStringList moves;

    void beginGroup(const QString& group) override { moves.append("begin " + group); }
    void endGroup() override { moves.append("end"); }
    void setValue(const QString&, const QString&) override {}
    QString value(const QString&, const QString& defaultValue) const override { return defaultValue; }
    void remove(const QString&) override {}
    QStringList childKeys() const override { return {}; }
    QStringList childGroups() const override { return {}; }
    void removeGroups(const QStringList&) override {}
    void clear() override {}
    void setBatch(bool) override {}
};

} // namespace

TEST(GroupGuard, LeavesExactlyTheGroupsItEntered)
{
    CursorRecord record;
    {
        KSyncSettingsGroupGuard area(&record, "1700000000001");
        {
            KSyncSettingsGroupGuard item(&record, {});
            item.beginGroup("item");
            item.beginGroup({});
            item.beginGroup("sub");
            EXPECT_EQ(item.openedGroups(), 2);
        }
        EXPECT_EQ(record.moves.size(), 5);
    }
    EXPECT_EQ(record.moves, QStringList({"begin 1700000000001", "begin item", "begin sub", "end", "end", "end"}));
}

TEST(GroupGuard, WithoutARecordDoesNothing)
{
    KSyncSettingsGroupGuard guard(nullptr, "group");
    guard.beginGroup("more");
    EXPECT_EQ(guard.openedGroups(), 0);
    EXPECT_EQ(guard.data(), nullptr);
}
