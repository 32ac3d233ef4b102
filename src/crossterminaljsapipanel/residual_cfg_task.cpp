#include "crossterminaljsapipanel/residual_cfg_task.h"

#include "crossterminaljsapipanel/panel_js_handle.h"
#include "manager/work_area_manager.h"
#include "uikit/task_poster.h"
#include "workarea/log.h"
#include "workarea/panel_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr auto kCfgSuffix = "cfg";
// The shared records of the same folder; the record of the last active work areas is one of them.
constexpr const char* kKeptRecords[] = {"residual", "workarea", "active"};

bool isKept(const QString& base, const QStringList& residualUids)
{
    for (const char* kept : kKeptRecords) {
        if (base.compare(QLatin1String(kept), Qt::CaseInsensitive) == 0)
            return true;
    }
    return residualUids.contains(base, Qt::CaseInsensitive);
}

} // namespace

KResidualCfgHelperAsyncTask::KResidualCfgHelperAsyncTask(QStringList residualUids, KThreadTaskPoster* taskPoster,
                                                         QString residualCfgFile, QObject* parent)
    : QObject(parent)
    , m_listResidualUid(std::move(residualUids))
    , m_taskPoster(taskPoster)
    , m_residualCfgFile(std::move(residualCfgFile))
{
}

KResidualCfgHelperAsyncTask::~KResidualCfgHelperAsyncTask() = default;

bool KResidualCfgHelperAsyncTask::execute()
{
    if (m_taskPoster && (!m_listResidualUid.isEmpty() || m_runWhenEmpty)) {
        m_isCanceled = false;
        // The worker gets copies: this object belongs to the GUI thread.
        m_canceller = m_taskPoster->postTask(
            [uids = m_listResidualUid, file = m_residualCfgFile](const volatile bool& cancelled) {
                if (!cancelled)
                    removeInvalidFiles(uids, file, cancelled);
            },
            KThreadTaskLocation("KResidualCfgHelperAsyncTask::execute", __FILE__, __LINE__),
            [guard = QPointer<KResidualCfgHelperAsyncTask>(this)] {
                if (guard)
                    guard->onRunComplete();
            });
        m_canceller->setCancelWhenDestroy();
        return true;
    }
    QMetaObject::invokeMethod(this, "onRunComplete", Qt::QueuedConnection);
    return false;
}

void KResidualCfgHelperAsyncTask::removeInvalidFiles(const QStringList& residualUids, const QString& residualCfgFile,
                                                     const volatile bool& cancelled)
{
    if (cancelled || residualCfgFile.isEmpty())
        return;
    const QDir folder = QFileInfo(residualCfgFile).dir();
    if (!folder.exists())
        return;
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        if (cancelled) {
            logInfo("removeInvalidResidualCfgFile cancel, listResidualCfgFileCnt: %1", residualUids.size());
            return;
        }
        const QString base = file.completeBaseName();
        if (isKept(base, residualUids) || file.suffix().compare(QLatin1String(kCfgSuffix), Qt::CaseInsensitive) != 0)
            continue;
        const bool removed = QFile::remove(file.filePath());
        logInfo("removeInvalidResidualCfgFile residualCfgFileUid: %1, bRemoved: %2", base, removed);
    }
}

void KResidualCfgHelperAsyncTask::onRunComplete()
{
    emit sigRunComplete(m_listResidualUid);
    deleteLater();
}

void KResidualCfgHelperAsyncTask::onAboutToQuit()
{
    if (!m_canceller)
        return;
    m_isCanceled = true;
    m_canceller->cancel();
}

void KVelkaCrossTerminalPanelJsHandle::removeInvalidWindowResidualCfgFile(const QStringList& residualUids)
{
    if (!KCrossTerminalPanelConfig::isResidualSettingSaveEnabled())
        return;
    if (QCoreApplication::closingDown()) {
        logInfo("%1, cleanInvalidWindowResidualCfgFile qApp->closingDown return",
                "KVelkaCrossTerminalPanelJsHandle::removeInvalidWindowResidualCfgFile");
        return;
    }
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager)
        return;
    const QString path = manager->getResidualCfgFilePath(KCrossTerminalPanelConfig::residualAppId());
    if (path.isEmpty())
        return;
    if (!m_isQuitting && !m_taskPoster)
        m_taskPoster = new KThreadTaskPoster(this);
    // Parented, so that a task cancelled before it ran does not outlive the handle.
    auto* task = new KResidualCfgHelperAsyncTask(residualUids, m_taskPoster, path, this);
    if (auto* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, task, &KResidualCfgHelperAsyncTask::onAboutToQuit);
    connect(task, &KResidualCfgHelperAsyncTask::sigRunComplete, this,
            &KVelkaCrossTerminalPanelJsHandle::onResidualRunComplete);
    task->execute();
}

void KVelkaCrossTerminalPanelJsHandle::removeInvalidResidualCfgFile(const QString& residualUid)
{
    if (residualUid.isEmpty() || !m_residualCfgValid.contains(residualUid))
        return;
    m_residualCfgValid.remove(residualUid);
    logInfo("%1, remove ResidualCfgFile cfgUid: %2", "KVelkaCrossTerminalPanelJsHandle::removeInvalidResidualCfgFile",
            residualUid);
}
