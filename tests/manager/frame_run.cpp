/*
 * Runs the real application for tests and gives them short ways to open windows, fill work areas
 * and look at the result. The application is created at its first use, so a test can prepare
 * settings, files and traces of a crashed run before calling start(). Some helpers work on live
 * objects, while others write records straight into the stored settings, in the nested groups that
 * the work areas use. Much of what they trigger finishes later in the event loop, which is why
 * many of them wait for a condition and then drain the remaining events.
 */
#include "manager/frame_run.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/common_event.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/plugin_widget.h"
#include "frame/qor_sub_page.h"
#include "frame/sub_page.h"
#include "frame/sync_settings.h"
#include "frame/tab.h"
#include "frame/tab_bar.h"
#include "manager/plugin_settings.h"
#include "manager/work_area_manager.h"
#include "runtime/config.h"
#include "runtime/dirs.h"
#include "runtime/settings.h"
#include "support/temporary_home.h"
#include "support/wait.h"
#include "workarea/group_guard.h"
#include "workarea/item_order.h"
#include "workarea/record_keys.h"
#include "workarea/records.h"
#include "workarea/signal_merger.h"
#include "workarea/work_area.h"
#include "workarea/work_area_item.h"
#include "workarea/work_areas.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

FrameRun::FrameRun() = default;

FrameRun::~FrameRun() = default;

// Ends the application while the fixture is still whole. Calling application() after this would
// create a new one.
void FrameRun::TearDown()
{
    m_application.reset();
}

// Created on demand, also by helpers that merely pass through here, such as windows() or
// workAreaRecord(). Anything the application must find when it is constructed has to be written
// before the first of them is called.
KVelkaApplication& FrameRun::application()
{
    if (!m_application)
        m_application = std::make_unique<KVelkaApplication>(m_argc, m_argv);
    return *m_application;
}

KVelkaMainWindow* FrameRun::start(const QStringList& files)
{
    application().start(files);
    // A failed wait is reported but does not stop the test, so the result can be null and callers
    // have to allow for it.
    EXPECT_TRUE(waitUntil([this] { return !windows().isEmpty(); }));
    drainEvents();
    return windows().value(0);
}

// Goes further than start(): it returns once the window system has exposed the window, for tests
// that depend on what is really on screen.
KVelkaMainWindow* FrameRun::startShown()
{
    KVelkaMainWindow* window = start();
    if (!window)
        return nullptr;
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    return window;
}

KVelkaWorkAreaManager& FrameRun::manager() const
{
    // Dereferenced without a check, so the manager must exist. containerOf() looks for null
    // instead and can be asked at any time.
    return *KVelkaWorkAreaManager::instance();
}

QList<KVelkaMainWindow*> FrameRun::windows()
{
    return application().mainWindows();
}

KVelkaMainWindow* FrameRun::window()
{
    return windows().value(0);
}

KVelkaMainWindow* FrameRun::newWindow()
{
    auto* created = application().createMainWindow();
    created->show();
    drainEvents();
    return created;
}

KVelkaMainWindow* FrameRun::windowWith(const QStringList& names)
{
    auto* created = newWindow();
    QStringList paths;
    for (const QString& name : names)
        paths.append(writeDocument(name));
    openDocuments(paths, created);
    return created;
}

void FrameRun::closeWindow(KVelkaMainWindow* closing)
{
    // Closing may delete the window, and the guard then turns null. The wait accepts either that
    // or a window that has merely left the application's list.
    QPointer<KVelkaMainWindow> guard(closing);
    closing->close();
    ASSERT_TRUE(waitUntil([&] { return !guard || !application().mainWindows().contains(guard.data()); }));
    drainEvents();
}

KVelkaWorkAreas* FrameRun::containerOf(KVelkaMainWindow* window)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    // A missing manager or window gives null, which currentArea() passes on and currentAreaId()
    // turns into an empty string.
    return manager && window ? manager->getWorkAreas(window) : nullptr;
}

KVelkaWorkArea* FrameRun::currentArea(KVelkaMainWindow* window)
{
    auto* container = containerOf(window);
    return container ? container->getCurrentWorkArea() : nullptr;
}

QString FrameRun::currentAreaId(KVelkaMainWindow* window)
{
    auto* area = currentArea(window);
    return area ? area->getUid() : QString();
}

KVelkaWorkArea* FrameRun::addHiddenArea(KVelkaMainWindow* window)
{
    auto* area = manager().createWorkArea(/*isDefault=*/false);
    // Without a window the first one is used. The area is added but not made current, which is
    // what keeps it hidden; the window must already have a container.
    containerOf(window ? window : this->window())->addWorkArea(area);
    return area;
}

KVelkaWorkArea* FrameRun::newArea()
{
    return manager().createWorkArea(/*isDefault=*/false);
}

KVelkaWorkArea* FrameRun::residualArea(const QString& id)
{
    // The manager is the parent, so the area lives no longer than the manager does.
    auto* area = new KVelkaWorkArea(&manager());
    KVelkaWorkAreaData data;
    data.id = id;
    area->setData(data);
    area->setResidual(true);
    return area;
}

KVelkaWorkArea* FrameRun::areaNamed(const QString& name)
{
    for (const QPointer<KVelkaWorkArea>& area : manager().getWorkAreaList())
        if (area && area->getData().name == name)
            return area;
    return nullptr;
}

QString FrameRun::writeDocument(const QString& name, const QString& text)
{
    QString path = temporaryPath("documents/" + name);
    // The name may contain folders, since the parent path is made first. An existing file of that
    // name is overwritten.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    return path;
}

QList<KVelkaSubPage*> FrameRun::openDocuments(const QStringList& paths, KVelkaMainWindow* window)
{
    if (!window)
        window = this->window();
    window->notifyOpenFiles(paths, KVelkaPage::ProxyDefault, nullptr, {}, /*activate=*/true, 0);
    QList<KVelkaSubPage*> opened;
    const bool settled = waitUntil([&] {
        // Starting afresh on each check keeps the result in the order of the paths and free of
        // duplicates. After a timeout it holds just the tabs before the first one that was
        // missing.
        opened.clear();
        for (const QString& path : paths) {
            auto* subPage = subPageOf(window, path);
            // A tab is there before it has its item in the work area, so finding the page isn't
            // enough for tests that go on to use the item.
            if (!subPage || subPage->getWorkAreaItemId().isEmpty())
                return false;
            opened.append(subPage);
        }
        return true;
    });
    EXPECT_TRUE(settled) << "the tabs did not all get an item";
    drainEvents();
    return opened;
}

KVelkaSubPage* FrameRun::subPageOf(KVelkaMainWindow* window, const QString& path)
{
    // Paths are compared as absolute text; a link to the same file does not match.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (const auto& subPage : window->centralArea()->subPages()->subPageList()) {
        auto* document = qobject_cast<KVelkaQorSubPage*>(subPage.data());
        if (document && document->getDocPath() == absolute)
            return document;
    }
    return nullptr;
}

QStringList FrameRun::shownDocuments(KVelkaMainWindow* window)
{
    QStringList names;
    for (auto* tab : window->tabBar()->tabs()) {
        auto* document = qobject_cast<KVelkaQorSubPage*>(tab->subPage());
        // Tabs of hidden areas can still be in the bar, so visibility decides whether a document
        // is listed.
        if (document && tab->isVisible())
            names.append(QFileInfo(document->getDocPath()).fileName());
    }
    return names;
}

KVelkaWorkAreaItem* FrameRun::addStoredItem(KVelkaWorkArea* area, const QString& path, int tabIndex)
{
    auto* item = KVelkaWorkArea::createItem();
    // The id comes from the file name: "/tmp/a.txt" gives "a-item". Two files with the same base
    // name would get the same id, even in different folders.
    item->setRecoverItem(storedDocument(QFileInfo(path).baseName() + "-item", path, tabIndex));
    area->addItem(item, false);
    return item;
}

KVelkaWorkAreaRecoverItem FrameRun::documentRecord(const QString& id)
{
    KVelkaWorkAreaRecoverItem record;
    record.id = id;
    // The id "d1" gives the title "d1.txt" and a path of that name in the documents folder. The
    // file itself isn't created; writeDocument() does that.
    record.title = id + ".txt";
    record.pageType = KVelkaPluginWidget::pageQor;
    record.suffix = "txt";
    record.filePath = temporaryPath("documents/" + record.title);
    return record;
}

KVelkaWorkAreaItem* FrameRun::documentItem(const QString& id)
{
    auto* item = KVelkaWorkArea::createItem();
    item->setRecoverItem(documentRecord(id));
    return item;
}

QStringList FrameRun::itemFileNames(KVelkaWorkArea* area)
{
    QStringList names;
    // Sorted by tab index, so the names don't depend on the order in which the items were added.
    for (const KVelkaWorkAreaItem* item : liveItemsSorted(*area, lessByTabIndex))
        names.append(QFileInfo(item->getRecoverItem().filePath).fileName());
    return names;
}

bool FrameRun::waitForWrite(KVelkaWorkArea* area)
{
    // The spy hears signals from here on. A write that finished before this call is missed, and
    // the wait then runs out.
    QSignalSpy written(area, &KVelkaWorkArea::dataChanged);
    return waitUntil([&] { return written.count() > 0; });
}

bool FrameRun::isWritePending(KVelkaWorkArea* area)
{
    auto* merger = area->findChild<KVelkaSignalMerger*>();
    // Without a merger nothing can be waiting, so the answer is false.
    return merger && merger->isPending();
}

void FrameRun::deliver(KVelkaWorkArea* area, int eventType)
{
    KCommonEvent event(eventType);
    // sendEvent() handles the event before it returns, which is why the event may live on the
    // stack.
    QCoreApplication::sendEvent(area, &event);
}

ISyncSettingsData* FrameRun::workAreaRecord()
{
    return application().syncSettings()->getUserSettings({}, RecordAppId::kWorkArea)->data();
}

ISyncSettingsData* FrameRun::activeRecord()
{
    return application().syncSettings()->getUserSettings({}, RecordAppId::kActive)->data();
}

namespace {

/// Stored areas were made an hour ago.
constexpr qint64 kAreaMadeSecondsAgo = 3600;

} // namespace

QString storedAreaId(int counter)
{
    // At second 1700003600 the counter 2 gives "17000000002": the time an hour earlier with the
    // counter added as text. A later call can fall into another second, so tests should keep the
    // id they got.
    return QString::number(QDateTime::currentSecsSinceEpoch() - kAreaMadeSecondsAgo) + QString::number(counter);
}

KVelkaWorkAreaData FrameRun::storedArea(const QString& id, const QString& pid, int age)
{
    KVelkaWorkAreaData area;
    area.id = id;
    area.name = "Area " + id;
    area.deviceType = "PC";
    area.pid = pid;
    area.createDateTime = static_cast<uint>(QDateTime::currentSecsSinceEpoch() - kAreaMadeSecondsAgo);
    // The age is in seconds before now, while the creation time is fixed at an hour ago. An age
    // above 3600 therefore means a last run before the creation.
    area.lastRunDateTime = static_cast<uint>(QDateTime::currentSecsSinceEpoch() - age);
    return area;
}

KVelkaWorkAreaRecoverItem FrameRun::storedDocument(const QString& id, const QString& path, int tabIndex)
{
    KVelkaWorkAreaRecoverItem item;
    item.id = id;
    item.title = QFileInfo(path).fileName();
    item.pageType = KVelkaPage::pageTypeForSuffix(QFileInfo(path).suffix());
    item.tabIndex = tabIndex;
    item.suffix = QFileInfo(path).suffix();
    // Absolute, in the form that subPageOf() compares with.
    item.filePath = QFileInfo(path).absoluteFilePath();
    return item;
}

void FrameRun::storeArea(ISyncSettingsData* record, const KVelkaWorkAreaData& area,
                         const QList<KVelkaWorkAreaRecoverItem>& items, bool visible)
{
    // The guards open nested groups, the area's outside and an item's inside. The area's own
    // values are written before the loop, while its group is the innermost one, and an item's
    // group closes before the next opens.
    KSyncSettingsGroupGuard group(record, area.id);
    Serialize(record, &area);
    record->setValue(RecordKey::kLastVisible, visible ? "1" : "0");
    for (const KVelkaWorkAreaRecoverItem& item : items) {
        KSyncSettingsGroupGuard itemGroup(record, item.id);
        serializeRecoverItem(record, &item);
    }
}

void FrameRun::storeLastActiveArea(const QString& id)
{
    workAreaRecord()->setValue(RecordKey::kLastActiveWorkAreaId, id);
}

QString FrameRun::leaveCrashedRun()
{
    // A process that has ended; its marker says it was running.
    QProcess process;
    process.start("true", QStringList());
    EXPECT_TRUE(process.waitForStarted());
    // Has to be read before the process ends, because processId() gives 0 for a process that is no
    // longer running.
    QString pid = QString::number(process.processId());
    EXPECT_TRUE(process.waitForFinished());

    const QString runs = QDir(plx::dirs::dedivoHome()).filePath("backup/runs");
    QDir().mkpath(runs);
    QFile marker(QDir(runs).filePath(pid + ".lock"));
    EXPECT_TRUE(marker.open(QIODevice::WriteOnly));
    // The first line holds the process id, and the lines after it are left empty.
    marker.write(pid.toLatin1() + "\n\n\n");
    return pid;
}

void FrameRun::setAutoRecover(bool on)
{
    plx::KCommonSettings settings;
    // The group has to be opened first, or the key would be stored at the top level.
    settings.beginGroup("Application Settings");
    settings.setValue("autorecoverpage", on);
}

void FrameRun::setPluginSetting(const QString& key, const QVariant& value)
{
    KVelkaWorkAreaSettings().setValue(key, value);
}

void FrameRun::switchResidualSaving(bool on)
{
    // The two switches go together here; a test that needs them to differ has to set them itself.
    plx::config::setValue("crossTerminalPanel/openTabManagerPanelEnabled", on);
    plx::config::setValue("crossTerminalPanel/residualSettingSaveEnabled", on);
}

ISyncSettingsController* FrameRun::workAreaSettings()
{
    return manager().getWorkAreaSettings();
}

QStringList FrameRun::storedItemIds(KVelkaWorkArea* area)
{
    // A residual area keeps its items in settings of its own, found by its configuration id; other
    // areas share the manager's. Without settings the list is empty.
    auto* settings = area->isResidual()
                         ? manager().getResidualSettings(/*useSettingsUser=*/false, area->getResidualCfgId())
                         : workAreaSettings();
    if (!settings)
        return {};
    KSyncSettingsGroupGuard group(settings->data(), area->getResidualUuid());
    // Items are stored as child groups of their area, so the group names are the item ids.
    return settings->data()->childGroups();
}

void FrameRun::storeGroups(const QString& id, const QMap<QString, QMap<QString, QString>>& items,
                           const QMap<QString, QString>& areaKeys, ISyncSettingsController* settings)
{
    // Null means the settings of the ordinary work areas, which need a manager to be there.
    if (!settings)
        settings = workAreaSettings();
    ISyncSettingsData* data = settings->data();
    KSyncSettingsGroupGuard area(data, id);
    // Written before the area's other keys, so an "id" among those replaces it. Unlike
    // storeArea(), this writes plain text keys, which lets a test store incomplete or odd records.
    data->setValue("id", id);
    for (auto key = areaKeys.cbegin(); key != areaKeys.cend(); ++key)
        data->setValue(key.key(), key.value());
    for (auto item = items.cbegin(); item != items.cend(); ++item) {
        // For the area "a1", an item "i1" with the key "title" ends up as "title" in the group
        // "i1" inside "a1".
        KSyncSettingsGroupGuard group(data, item.key());
        for (auto key = item->cbegin(); key != item->cend(); ++key)
            data->setValue(key.key(), key.value());
    }
}

void StartedFrame::SetUp()
{
    start();
    // start() waits for a window, but the window's current area can come later, and tests built on
    // this fixture use it at once.
    ASSERT_TRUE(waitUntil([this] { return currentArea() != nullptr; }));
    drainEvents();
}
