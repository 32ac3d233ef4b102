/*
 * Checks a store that keeps one JSON record per user and application id in a folder, with nested
 * groups of string values. A test gets a controller from getUserSettings(), edits the record
 * behind data(), and then reads the file itself or opens the store again to see what was kept. A
 * change is pending until the store writes it, which happens by itself soon after, at once on
 * sync(), or at the latest when the application quits or the store is destroyed. Other writers are
 * played by a second store on the same folder or by writing the file directly. The waits run the
 * event loop of the fixture's application object.
 */
#include "frame/sync_settings_store.h"

#include "runtime/dirs.h"
#include "support/files.h"
#include "support/temporary_home.h"
#include "support/wait.h"
#include "uikit/logger.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSignalSpy>

#include <gmock/gmock.h>

#include <csignal>
#include <sys/resource.h>

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The promise of the store: every change is on disk this soon.
constexpr auto kWritePromise = 100ms;

// The lines of the suite's log that hold this text.
int loggedLines(const QString& text)
{
    // Lines may still sit in the logger's buffer; without the flush the count could lag behind
    // what the store has already reported.
    KxLoggerLite::flush();
    QFile log(plx::dirs::dedivoHome() + "/logs/qor.log");
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = log.readAll().split('\n');
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const QByteArray& line) { return QString::fromUtf8(line).contains(text); }));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    // QSaveFile writes to a temporary file and renames it on commit, so a store watching the path
    // meets the complete new content and never half of it.
    QSaveFile file(path);
    // ASSERT_TRUE returns from this helper only: the test is marked as failed, but the caller goes
    // on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        << path.toStdString();
}

// What the file holds for a key at the top of the record, as another program would read it.
QString storedTopValue(const QString& path, const QString& key)
{
    // For {"keys": {"id": "x"}} and the key "id" this gives "x". Text that does not parse, or
    // lacks the key, gives an empty string, so callers can poll before the record is there.
    return QJsonDocument::fromJson(readWholeFile(path)).object().value("keys").toObject().value(key).toString();
}

// Every file below the folder, relative to it.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    // Hidden and system entries are included so that leftovers such as temporary files show up in
    // the comparison too.
    QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (entries.hasNext())
        files.append(QDir(folder).relativeFilePath(entries.next()));
    // QDirIterator promises no order, and callers compare the list with a sorted one.
    files.sort();
    return files;
}

// QCoreApplication keeps a reference to the argument count and uses the argument array for as long
// as it lives, so these are not locals of a test.
int argumentCount = 1;
char programName[] = "sync_settings_test";
char* arguments[] = {programName, nullptr};

class SyncSettingsStoreTest : public testing::Test
{
protected:
    QString recordPath(const QString& user, const QString& appId) const
    {
        // Spells the layout out independently of the store, for example 42/workarea.cfg below the
        // root, so that the store's own path can be checked against it.
        return root + '/' + user + '/' + appId + ".cfg";
    }

    void reopen()
    {
        // The old store has to go first: its destruction writes what is pending, and the new one
        // must read that. Assigning directly would build the new store while the old one still
        // held unwritten changes. Records and controllers fetched earlier must be fetched again
        // afterwards.
        store.reset();
        store = std::make_unique<KSyncSettingsStore>(root);
    }

    ISyncSettingsData* open(const QString& user, const QString& appId)
    {
        // Ids that the store refuses give no controller, and so no record.
        ISyncSettingsController* controller = store->getUserSettings(user, appId);
        return controller ? controller->data() : nullptr;
    }

    bool isPending(ISyncSettingsController* controller) const
    {
        return store->getPendingSettings().contains(controller);
    }

    // Members are destroyed in reverse order, so the application outlives the store, and the root
    // is ready before the store is built from it.
    QCoreApplication application{argumentCount, arguments};
    const QString root = temporaryPath("sync");
    std::unique_ptr<KSyncSettingsStore> store = std::make_unique<KSyncSettingsStore>(root);
};

TEST_F(SyncSettingsStoreTest, GroupsKeepTheirNestingAndOrderAcrossARestart)
{
    ISyncSettingsData* record = open("42", "workarea");
    record->setValue("lastActiveWorkAreaId", "7");
    // The ids are deliberately unsorted, as are the items b and a, so that a store that sorted its
    // groups would fail the order checks.
    for (const char* area : {"7", "3", "5"}) {
        record->beginGroup(area);
        record->setValue("name", QString("area %1").arg(area));
        for (const char* item : {"b", "a"}) {
            record->beginGroup(item);
            record->setValue("title", QString("%1 in %2").arg(item, area));
            record->endGroup();
        }
        record->endGroup();
    }
    // Opening a group creates nothing by itself. With no value set inside, neither this group nor
    // the unnamed one in it may appear among the child groups. Each beginGroup() needs its
    // endGroup(), or later calls would work at the wrong level.
    record->beginGroup("opened only");
    record->beginGroup("");
    record->endGroup();
    record->endGroup();
    EXPECT_THAT(record->childGroups(), ElementsAre("7", "3", "5"));

    // The store writes what is left at exit.
    reopen();
    record = open("42", "workarea");
    EXPECT_EQ(record->value("lastActiveWorkAreaId"), "7");
    EXPECT_EQ(record->value("missing", "fallback"), "fallback");
    EXPECT_THAT(record->childKeys(), ElementsAre("lastActiveWorkAreaId"));
    EXPECT_THAT(record->childGroups(), ElementsAre("7", "3", "5"));
    record->beginGroup("3");
    EXPECT_EQ(record->value("name"), "area 3");
    EXPECT_THAT(record->childGroups(), ElementsAre("b", "a"));
    record->beginGroup("a");
    EXPECT_EQ(record->value("title"), "a in 3");
    record->endGroup();
    record->endGroup();
    // Reading inside a group that does not exist is allowed: it looks empty, and value() gives the
    // fallback.
    record->beginGroup("absent");
    EXPECT_THAT(record->childKeys(), IsEmpty());
    EXPECT_EQ(record->value("name", "none"), "none");
    record->endGroup();
}

TEST_F(SyncSettingsStoreTest, RemovalDropsKeysWholeGroupsAndNothingForAnEmptyName)
{
    ISyncSettingsController* controller = store->getUserSettings("42", "residual");
    ISyncSettingsData* record = controller->data();
    record->setValue("name", "kept");
    // A key and a group may share a name without touching each other, until remove("name") further
    // down drops both.
    record->beginGroup("name");
    record->setValue("id", "group of the same name");
    record->endGroup();
    for (const char* group : {"1", "2", "3", "4"}) {
        record->beginGroup(group);
        record->setValue("id", group);
        record->endGroup();
    }
    record->beginGroup("1");
    record->remove("id");
    record->endGroup();
    EXPECT_THAT(record->childGroups(), ElementsAre("name", "2", "3", "4")) << "an emptied group is gone";

    // An empty name removes nothing here, unlike QSettings, where remove("") clears the current
    // group. In the list below, the empty and the absent name are passed over as well.
    record->remove("");
    record->removeGroups({"3", "absent", ""});
    EXPECT_THAT(record->childGroups(), ElementsAre("name", "2", "4"));
    record->remove("name");
    EXPECT_THAT(record->childKeys(), IsEmpty());
    EXPECT_THAT(record->childGroups(), ElementsAre("2", "4"));

    record->beginGroup("2");
    // Called inside group 2, clear() still empties the whole record: group 4 is gone too once the
    // group is closed.
    record->clear();
    EXPECT_THAT(record->childKeys(), IsEmpty());
    record->endGroup();
    EXPECT_THAT(record->childGroups(), IsEmpty());

    // A group that was removed can be filled again under its old name, and after the restart it is
    // the single group left.
    record->beginGroup("1");
    record->setValue("id", "again");
    record->endGroup();
    ASSERT_EQ(controller->sync(), 0);
    reopen();
    record = open("42", "residual");
    EXPECT_THAT(record->childGroups(), ElementsAre("1"));
    EXPECT_THAT(record->childKeys(), IsEmpty());
}

TEST_F(SyncSettingsStoreTest, KeysAndPathsTellEveryRecordApart)
{
    EXPECT_EQ(KSyncSettingsManager::instance(), store.get());
    EXPECT_EQ(store->getSettingsKey("42", ""), "42");
    EXPECT_EQ(store->getSettingsKey("default", ""), "default");

    // Chosen so that simply joining user and id would collide: "42" with "residual" and "4" with
    // "2residual" both give "42residual". The user "42" without an id must also differ from the id
    // "42" of the default user.
    const QList<std::pair<QString, QString>> records = {
        {"42", "residual"}, {"42", "workarea"}, {"4", "2residual"}, {"default", "42"}, {"42residual", "x"}};
    QStringList keys;
    for (const auto& [user, appId] : records)
        keys.append(store->getSettingsKey(user, appId));
    keys.append(store->getSettingsKey("42", ""));
    keys.append(store->getSettingsKey("default", ""));
    // A set drops duplicates, so equal sizes mean that no two keys are the same.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size()) << keys.join(", ").toStdString();

    EXPECT_EQ(store->getSettingsKey("", "residual"), store->getSettingsKey("default", "residual"));
    EXPECT_EQ(store->getUserSettings("", "residual"), store->getUserSettings("default", "residual"));
    // The options take no part in identity: asking again with other options gives the controller
    // that already exists.
    EXPECT_EQ(store->getUserSettings("42", "residual", {{"isUseMMap", true}, {"defaultMMapFileSize", 2097152}}),
              store->getUserSettings("42", "residual"));
    EXPECT_NE(store->getUserSettings("42", "residual"), store->getUserSettings("42", "workarea"));
    EXPECT_EQ(store->getDefaultSyncCfgFilePath("", "residual"), recordPath("default", "residual"));
    EXPECT_EQ(store->getUserSettings("", "residual")->userId(), "default");

    store.reset();
    EXPECT_EQ(KSyncSettingsManager::instance(), nullptr);
}

TEST_F(SyncSettingsStoreTest, HostileIdsNeverLeaveTheirFolder)
{
    // The explicit length 3 keeps the zero character inside the string, and 0xd800 is half of a
    // surrogate pair, which has no valid UTF-8 form. The last two probe the length limit: 201 is
    // one past the 200 accepted below, and 101 times é is 202 bytes in UTF-8, so bytes are counted
    // and not characters.
    const QStringList hostile = {"../x",
                                 "/abs",
                                 "a/b",
                                 "..",
                                 ".",
                                 QString::fromUtf16(u"a\0b", 3),
                                 "tab\there",
                                 QString(QChar(0xd800)),
                                 QString(201, 'x'),
                                 QString(101, QChar(0xe9))};
    for (const QString& id : hostile) {
        // Each id is tried both as the user and as the application id, since either one becomes a
        // part of the path.
        for (const auto& [user, appId] : {std::pair(id, QString("workarea")), std::pair(QString("42"), id)}) {
            EXPECT_EQ(store->getUserSettings(user, appId), nullptr) << (user + " / " + appId).toStdString();
            EXPECT_EQ(store->getSettingsKey(user, appId), "") << (user + " / " + appId).toStdString();
            EXPECT_EQ(store->getDefaultSyncCfgFilePath(user, appId), "") << (user + " / " + appId).toStdString();
            EXPECT_FALSE(store->removeUserSettings(user, appId));
        }
    }
    // An empty user alone stands for the default user, but without an application id as well there
    // is no record to open.
    EXPECT_EQ(store->getUserSettings("", ""), nullptr);

    // Odd but harmless ids are names of their own.
    const QStringList odd = {"a b", "..x", "x.cfg", "%2F", "back\\slash", "é", QString(200, 'x')};
    // These are near misses of the refused ids, and each is used unchanged as a folder or file
    // name: "%2F" is not decoded, and 200 characters just fit.
    for (const QString& id : odd) {
        for (const auto& [user, appId] : {std::pair(id, QString("workarea")), std::pair(QString("42"), id)}) {
            ISyncSettingsController* controller = store->getUserSettings(user, appId);
            ASSERT_NE(controller, nullptr) << (user + " / " + appId).toStdString();
            controller->data()->setValue("id", user + "|" + appId);
            ASSERT_EQ(controller->sync(), 0);
        }
    }
    QStringList expected;
    for (const QString& id : odd)
        expected << id + "/workarea.cfg"
                 << "42/" + id + ".cfg";
    expected.sort();
    EXPECT_EQ(filesBelow(root), expected);
    // Searches the whole temporary folder and not just the store's root. A record that had landed
    // elsewhere would get a relative path starting with "../" and break the comparison.
    QStringList records;
    for (const QString& file : filesBelow(temporaryPath())) {
        if (file.endsWith(".cfg"))
            records.append(QDir(root).relativeFilePath(temporaryPath(file)));
    }
    EXPECT_EQ(records, expected) << "no record outside its folder";
}

TEST_F(SyncSettingsStoreTest, AnUnreadableFileIsMovedAsideAndLogged)
{
    // In turn: an empty file, JSON that is cut off, an array where an object belongs, a number
    // where a string belongs, and a group that has nothing but keys. The last three are valid
    // JSON, so parsing alone does not make a file readable.
    const QList<QByteArray> unreadable = {"", "{\"keys\": {\"id\": ", "[]", "{\"keys\": {\"id\": 7}}",
                                          "{\"groups\": [{\"keys\": {\"id\": \"7\"}}]}"};
    QStringList expected;
    for (int index = 0; index < unreadable.size(); ++index) {
        const QString appId = QString::number(index);
        writeFile(recordPath("42", appId), unreadable.at(index));
        ISyncSettingsController* controller = store->getUserSettings("42", appId);
        ASSERT_NE(controller, nullptr);
        EXPECT_THAT(controller->data()->childKeys(), IsEmpty());
        EXPECT_EQ(loggedLines(recordPath("42", appId)), 1) << "one line for " << index;
        EXPECT_FALSE(QFile::exists(recordPath("42", appId)));

        // The record stays usable after the bad file has been moved, and its next write takes the
        // original name again.
        controller->data()->setValue("id", "new");
        ASSERT_EQ(controller->sync(), 0);
        expected << appId + ".cfg";
    }

    QStringList records;
    QStringList aside;
    for (const QString& name : QDir(root + "/42").entryList(QDir::Files, QDir::Name))
        (name.endsWith(".cfg") ? records : aside).append(name);
    EXPECT_EQ(records, expected);
    ASSERT_EQ(aside.size(), unreadable.size());
    for (const QString& name : aside) {
        // The name of a file moved aside begins with the original one, so the part before the
        // first dot is the index of the content it must still hold byte for byte.
        const int index = name.section('.', 0, 0).toInt();
        EXPECT_EQ(readWholeFile(root + "/42/" + name), unreadable.at(index)) << name.toStdString();
    }
}

TEST_F(SyncSettingsStoreTest, AnUnreadableVersionFromOutsideIsMovedAsideAndTheRecordWrittenAgain)
{
    ISyncSettingsController* controller = store->getUserSettings("42", "workarea");
    int calls = 0;
    controller->registerNotify([&](int, int) { return ++calls; });
    controller->data()->setValue("id", "mine");
    ASSERT_EQ(controller->sync(), 0);

    writeFile(recordPath("42", "workarea"), "{\"keys\": ");
    ASSERT_TRUE(waitUntil([&] { return loggedLines("cannot read " + recordPath("42", "workarea")) == 1; }));
    // The version in memory wins over one that cannot be read, and the store puts it back on disk
    // without a new change or a sync().
    ASSERT_TRUE(waitUntil([&] { return storedTopValue(recordPath("42", "workarea"), "id") == "mine"; }));
    const QStringList aside = QDir(root + "/42").entryList({"workarea.cfg.*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readWholeFile(root + "/42/" + aside.first()), "{\"keys\": ");
    // Callbacks tell of a new version that was taken over; this one was not.
    EXPECT_EQ(calls, 0);
}

TEST_F(SyncSettingsStoreTest, AFailedWriteIsLoggedRetriedAndLeavesTheOldFile)
{
    ISyncSettingsController* controller = store->getUserSettings("42", "workarea");
    controller->data()->setValue("id", "old");
    ASSERT_EQ(controller->sync(), 0);
    const QByteArray old = readWholeFile(recordPath("42", "workarea"));

    // A file-size limit fails the write for any user, root too, as a full disk would. It leaves room for the log.
    constexpr rlim_t kFileSizeLimit = rlim_t{64} * 1024;
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error that the store can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t unlimited = limit.rlim_cur;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again further down.
    limit.rlim_cur = kFileSizeLimit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);

    // 2 * 65536 gives 131072 characters of one byte each, which cannot fit under the limit of
    // 65536 bytes.
    const QString large(2 * kFileSizeLimit, 'n');
    controller->data()->setValue("id", large);
    controller->commit();
    // The second line proves the retry, since the test makes no further change and no further call
    // to the controller in the meantime.
    ASSERT_TRUE(waitUntil([] { return loggedLines("cannot write") >= 2; })) << "logged and retried";
    EXPECT_NE(controller->sync(), 0);
    EXPECT_EQ(readWholeFile(recordPath("42", "workarea")), old);
    EXPECT_TRUE(isPending(controller));
    // Failed attempts must leave no partial or temporary file beside the record.
    EXPECT_EQ(filesBelow(root), QStringList{"42/workarea.cfg"});

    limit.rlim_cur = unlimited;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    // Nothing new is set or committed here: the value is still pending, and the store's own retry
    // writes it once the limit is lifted.
    ASSERT_TRUE(waitUntil([&] { return !isPending(controller); }));
    EXPECT_EQ(storedTopValue(recordPath("42", "workarea"), "id"), large);
}

TEST_F(SyncSettingsStoreTest, ChangesReachTheDiskSoonWithoutWaitingAndAtOnceOnSync)
{
    const QString path = recordPath("42", "workarea");
    ISyncSettingsController* controller = store->getUserSettings("42", "workarea");
    EXPECT_THAT(store->getPendingSettings(), IsEmpty());

    controller->data()->setValue("id", "first");
    EXPECT_THAT(store->getPendingSettings(), ElementsAre(controller));
    // Checked before the event loop runs again, so a file at this point would mean that setValue()
    // itself had written it.
    EXPECT_FALSE(QFile::exists(path)) << "setValue waits for no disk";
    EXPECT_TRUE(waitUntil([&] { return storedTopValue(path, "id") == "first"; }, kWritePromise));
    // A wait of its own, because the new file can be seen on disk shortly before the store stops
    // listing the record as pending.
    EXPECT_TRUE(waitUntil([&] { return !isPending(controller); }));

    controller->data()->setValue("id", "second");
    controller->commit();
    EXPECT_EQ(storedTopValue(path, "id"), "first") << "commit waits for no disk";
    EXPECT_TRUE(waitUntil([&] { return storedTopValue(path, "id") == "second"; }, kWritePromise));

    controller->data()->setValue("id", "third");
    EXPECT_EQ(controller->sync(), 0);
    // No wait here: sync() returns after the value has reached the disk, whereas commit() above
    // left the old value in place at first.
    EXPECT_EQ(storedTopValue(path, "id"), "third");
    EXPECT_THAT(store->getPendingSettings(), IsEmpty());
}

TEST_F(SyncSettingsStoreTest, EveryVersionOnDiskHoldsWholeTurnsOfChanges)
{
    constexpr int kGroups = 300;
    constexpr int kVersionsToSee = 5;
    ISyncSettingsData* record = open("42", "workarea");
    int generation = 0;
    QSet<QString> seen;
    // Each turn changes every group while the writer may still be writing the turn before.
    const bool sawEnough = waitUntil([&] {
        ++generation;
        for (int group = 0; group < kGroups; ++group) {
            record->beginGroup(QString::number(group));
            record->setValue("generation", QString::number(generation));
            record->endGroup();
        }
        const QJsonArray groups =
            QJsonDocument::fromJson(readWholeFile(recordPath("42", "workarea"))).object().value("groups").toArray();
        // Nothing has been written yet in the first turns, which is no failure, so the test just
        // tries again.
        if (groups.isEmpty())
            return false;
        QSet<QString> generations;
        for (const QJsonValue& group : groups)
            generations.insert(group["keys"]["generation"].toString());
        EXPECT_EQ(groups.size(), kGroups);
        // All groups of a file must come from the same turn. A set such as 4 and 5 would mean that
        // the record was captured in the middle of the changes.
        EXPECT_EQ(generations.size(), 1) << QStringList(generations.values()).join(", ").toStdString();
        seen.unite(generations);
        // Ends once five different generations have been seen on disk, so that a single lucky
        // version does not pass the test.
        return seen.size() >= kVersionsToSee;
    });
    EXPECT_TRUE(sawEnough);
}

TEST_F(SyncSettingsStoreTest, AFileGrowingPastItsLimitIsReportedOnce)
{
    QSignalSpy overSize(store.get(), &KSyncSettingsStore::settingsFileOverSize);
    // Sets the limit of this record to 1024 bytes. The other record gets the same 2000 characters
    // without the option and must stay silent, as the single signal shows.
    ISyncSettingsController* small = store->getUserSettings("42", "residual", {{"defaultMMapFileSize", 1024}});
    ISyncSettingsController* large = store->getUserSettings("42", "workarea");
    for (ISyncSettingsController* controller : {small, large}) {
        controller->data()->setValue("title", QString(2000, 't'));
        ASSERT_EQ(controller->sync(), 0);
    }
    ASSERT_EQ(overSize.size(), 1);
    EXPECT_EQ(overSize.first().at(0).toString(), "42");
    EXPECT_EQ(overSize.first().at(1).toString(), "residual");

    small->data()->setValue("title", QString(3000, 't'));
    ASSERT_EQ(small->sync(), 0);
    EXPECT_EQ(overSize.size(), 1) << "still over size";
    // Falling below the limit arms the report again. The size goes from 2000 to 3000 without a
    // second signal, then to 1, and back to 2000 with one.
    small->data()->setValue("title", "t");
    ASSERT_EQ(small->sync(), 0);
    small->data()->setValue("title", QString(2000, 't'));
    ASSERT_EQ(small->sync(), 0);
    EXPECT_EQ(overSize.size(), 2) << "over size again";
}

TEST_F(SyncSettingsStoreTest, QuittingTheApplicationWritesAtOnce)
{
    ISyncSettingsController* controller = store->getUserSettings("42", "workarea");
    // The change is made inside the running event loop and followed at once by quit(), so that the
    // usual short delay before a write has no time to pass.
    QTimer::singleShot(0, &application, [&] {
        controller->data()->setValue("id", "at quit");
        QCoreApplication::quit();
    });
    application.exec();
    // The store still exists here, so it was the quitting that wrote the value and not the store's
    // destruction.
    EXPECT_EQ(storedTopValue(recordPath("42", "workarea"), "id"), "at quit");
}

TEST_F(SyncSettingsStoreTest, ABatchIsWrittenWhenItsOutermostBracketCloses)
{
    ISyncSettingsController* batched = store->getUserSettings("42", "workarea");
    ISyncSettingsController* plain = store->getUserSettings("42", "active");
    // Brackets nest. Two openings and one close leave one open, so neither the close nor the
    // commit() in between causes a write.
    batched->data()->setBatch(true);
    batched->data()->setBatch(true);
    batched->data()->setValue("id", "batched");
    batched->commit();
    batched->data()->setBatch(false);
    plain->data()->setValue("id", "plain");

    // The plain record serves as the clock: it is changed last, so once it is on disk the batched
    // one would have been written as well if its bracket did not hold it back.
    ASSERT_TRUE(waitUntil([&] { return !isPending(plain); }));
    EXPECT_TRUE(isPending(batched));
    EXPECT_FALSE(QFile::exists(recordPath("42", "workarea")));

    batched->data()->setBatch(false);
    EXPECT_TRUE(waitUntil([&] { return storedTopValue(recordPath("42", "workarea"), "id") == "batched"; }));
}

TEST_F(SyncSettingsStoreTest, OnlyAnotherWritersChangeCallsBackAndReloads)
{
    // A second store on the same folder stands for another program: the two share nothing but the
    // files.
    KSyncSettingsStore other(root);
    ISyncSettingsController* mine = store->getUserSettings("42", "workarea");
    ISyncSettingsController* theirs = other.getUserSettings("42", "workarea");
    int myCalls = 0;
    int theirCalls = 0;
    // Counts notices with code 0 alone, and the callback returns true for those.
    mine->registerNotify([&](int code, int) { return code == 0 && ++myCalls; });
    theirs->registerNotify([&](int code, int) { return code == 0 && ++theirCalls; });

    mine->data()->setValue("id", "mine");
    mine->commit();
    ASSERT_TRUE(waitUntil([&] { return theirCalls == 1; }));
    EXPECT_EQ(theirs->data()->value("id"), "mine");

    theirs->data()->beginGroup("7");
    theirs->data()->setValue("name", "theirs");
    theirs->data()->endGroup();
    ASSERT_EQ(theirs->sync(), 0);
    ASSERT_TRUE(waitUntil([&] { return myCalls == 1; }));
    EXPECT_THAT(mine->data()->childGroups(), ElementsAre("7"));

    // A program that rewrites the file in place.
    QFile file(recordPath("42", "workarea"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(R"({"keys": {"id": "by hand"}})");
    file.close();
    ASSERT_TRUE(waitUntil([&] { return myCalls == 2 && theirCalls == 2; }));
    EXPECT_EQ(mine->data()->value("id"), "by hand");
    // A version from outside replaces the whole record and is not merged into it: group 7 is
    // missing from the new file and so disappears from memory too.
    EXPECT_THAT(mine->data()->childGroups(), IsEmpty());

    mine->data()->setValue("id", "mine again");
    ASSERT_EQ(mine->sync(), 0);
    ASSERT_TRUE(waitUntil([&] { return theirCalls == 3; }));
    // The store looks at its own write before this later one.
    theirs->data()->setValue("id", "theirs");
    theirs->commit();
    ASSERT_TRUE(waitUntil([&] { return mine->data()->value("id") == "theirs"; }));
    // Lets late notices arrive before the final counts. Each side must have heard three times:
    // mine of two changes by the other store and one by hand, theirs of two changes by mine and
    // the same one by hand.
    drainEvents();
    EXPECT_EQ(myCalls, 3);
    EXPECT_EQ(theirCalls, 3);
}

TEST_F(SyncSettingsStoreTest, PullTakesAnOutsideVersionAtOnceAndKeepingMineWritesOverTheNextOne)
{
    ISyncSettingsController* mine = store->getUserSettings("42", "workarea");
    mine->data()->setValue("id", "mine");
    ASSERT_EQ(mine->sync(), 0);
    const QString path = recordPath("42", "workarea");

    writeFile(path, R"({"keys": {"id": "theirs"}})");
    // pull() reads the file before it returns, so the new value is there without waiting for the
    // store to notice the change.
    ASSERT_EQ(mine->pull(), 0);
    EXPECT_EQ(mine->data()->value("id"), "theirs");

    writeFile(path, R"({"keys": {"id": "theirs again"}})");
    const KSyncConflictHandleUseMe keepMine;
    // The conflict is settled for the version in memory. That is "theirs", taken by the pull
    // above, so sync() writes it over "theirs again" although no value was set since.
    ASSERT_EQ(mine->resolveConflict(&keepMine), 0);
    ASSERT_EQ(mine->sync(), 0);
    EXPECT_EQ(storedTopValue(path, "id"), "theirs");
    // A notice about the overwritten file may still be on its way; handling it must not bring back
    // "theirs again".
    drainEvents();
    EXPECT_EQ(mine->data()->value("id"), "theirs");
}

TEST_F(SyncSettingsStoreTest, AFileDeletedFromOutsideIsWrittenAgainWithoutACallback)
{
    ISyncSettingsController* controller = store->getUserSettings("42", "workarea");
    int calls = 0;
    controller->registerNotify([&](int, int) { return ++calls; });
    controller->data()->beginGroup("7");
    controller->data()->setValue("name", "kept");
    controller->data()->endGroup();
    ASSERT_EQ(controller->sync(), 0);

    ASSERT_TRUE(QFile::remove(recordPath("42", "workarea")));
    // Waits for the file and for the end of the pending state, so that the store itself has
    // restored the record before reopen() destroys it, which would also write what is left.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(recordPath("42", "workarea")) && !isPending(controller); }));
    reopen();
    ISyncSettingsData* record = open("42", "workarea");
    EXPECT_THAT(record->childGroups(), ElementsAre("7"));
    EXPECT_EQ(calls, 0);
}

TEST_F(SyncSettingsStoreTest, ARemovedRecordIsDeletedAndNeverWrittenAgain)
{
    ISyncSettingsController* removed = store->getUserSettings("42", "1700000000123");
    removed->data()->setValue("id", "closed window");
    ASSERT_EQ(removed->sync(), 0);

    EXPECT_TRUE(store->removeUserSettings("42", "1700000000123"));
    EXPECT_FALSE(QFile::exists(recordPath("42", "1700000000123")));
    // The first call took the record away, so a second one finds nothing to remove and says so.
    EXPECT_FALSE(store->removeUserSettings("42", "1700000000123"));

    // The controller may still be used after its record was removed. Changes to it go nowhere, and
    // sync() still returns 0, so a caller that is late needs no special handling.
    removed->data()->setValue("id", "late change");
    removed->commit();
    EXPECT_EQ(removed->sync(), 0);
    ISyncSettingsController* reopened = store->getUserSettings("42", "1700000000123");
    // The old controller is still alive, so a different pointer proves that the id got a fresh
    // one, and that one starts empty.
    EXPECT_NE(reopened, removed);
    EXPECT_THAT(reopened->data()->childKeys(), IsEmpty());
    // Destroying the store writes what is pending, which is the last moment at which the late
    // change could bring the file back.
    store.reset();
    EXPECT_FALSE(QFile::exists(recordPath("42", "1700000000123")));
}

} // namespace
