/*
 * Mirrors the proxy's connection state into a lock file: a disconnect takes the lock, a connect
 * releases it, and both go through hold().
 */
#include "shell/offline_lock.h"

#include "runtime/dirs.h"
#include "uikit/cloud_svr_proxy.h"

#include <QDir>
#include <QLockFile>

QString KQorOfflineLock::path()
{
    return QDir(plx::dirs::dedivoHome()).filePath(QStringLiteral("run/qor-offline.lock"));
}

KQorOfflineLock::KQorOfflineLock(KCloudSvrProxy* proxy)
    : QObject(proxy)
{
    // QLockFile does not create missing folders, so the run folder has to exist before the first
    // attempt.
    QDir().mkpath(QFileInfo(path()).path());
    connect(proxy, &KCloudSvrProxy::socketConnected, this, [this] { hold(false); });
    connect(proxy, &KCloudSvrProxy::socketDisconnected, this, [this] { hold(true); });
    // The signals report only changes; the state at construction has to be read here.
    hold(!proxy->isConnected());
}

KQorOfflineLock::~KQorOfflineLock() = default;

bool KQorOfflineLock::isHeld() const
{
    return m_lock != nullptr;
}

void KQorOfflineLock::hold(bool offline)
{
    if (!offline) {
        m_lock.reset();
        return;
    }
    // A repeated disconnect keeps the lock already held. After a failed attempt m_lock is still
    // null, so the next disconnect tries again.
    if (m_lock)
        return;
    auto lock = std::make_unique<QLockFile>(path());
    // A lock is never stale while its process lives, however long the shell stays offline.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        m_lock = std::move(lock);
    else
        qWarning("The offline lock %s cannot be taken", qPrintable(path()));
}
