#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class KThreadTaskCanceller;
class KThreadTaskPoster;

/// Deletes, on the poster's worker, the configuration files of closed windows that are no longer listed: every
/// "cfg" file in the folder of the residual record except the shared ones and those of the windows to keep. It
/// deletes itself once it has told that it is done.
class KResidualCfgHelperAsyncTask : public QObject
{
    Q_OBJECT

public:
    KResidualCfgHelperAsyncTask(QStringList residualUids, KThreadTaskPoster* taskPoster, QString residualCfgFile,
                                QObject* parent = nullptr);
    ~KResidualCfgHelperAsyncTask() override;

    /// Posts the deletion; false, and done at once without touching a file, when there is no poster.
    bool execute();

    /// The deletion, on the worker.
    static void removeInvalidFiles(const QStringList& residualUids, const QString& residualCfgFile,
                                   const volatile bool& cancelled);

signals:
    void sigRunComplete(const QStringList& residualUids);

public slots:
    void onRunComplete();
    void onAboutToQuit();

private:
    const QStringList m_listResidualUid;
    std::shared_ptr<KThreadTaskCanceller> m_canceller;
    QPointer<KThreadTaskPoster> m_taskPoster;
    const QString m_residualCfgFile;
    bool m_isCanceled = false;
    bool m_runWhenEmpty = true;
};
