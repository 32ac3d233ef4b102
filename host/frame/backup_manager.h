#pragma once

#include <QMap>
#include <QObject>
#include <QStringList>

#include <memory>

class QLockFile;

/// Tells a run what the run before it left behind. Each running process holds a run marker in the backup folder;
/// an orderly exit removes it. A marker whose process has died means that run crashed. Before an update the
/// documents that were open can be written down, and the next start reopens them.
class KVelkaBackupManager : public QObject
{
    Q_OBJECT
public:
    /// `folder`: where the markers and the update record live.
    explicit KVelkaBackupManager(const QString& folder, QObject* parent = nullptr);
    ~KVelkaBackupManager() override;

    /// Looks for markers of dead runs, then sets this run's marker. False when the marker cannot be written.
    bool start();
    /// The orderly end of this run: its marker goes.
    void stop();

    /// An earlier run ended without stopping.
    bool hasCrash() const;
    /// The number of crashed runs found at start.
    int recoverCount() const;
    /// The process id of the crashed run, the latest one when there were several; empty without a crash.
    QString recoverPid() const;

    /// The documents open before an update are to be reopened: the update record exists.
    bool isNeedRecoverFileBeforUpdate() const;
    /// Application name ("qor", "vek", "dax", "pdf", "ofd") to the documents of that kind, in tab order.
    QMap<QString, QStringList> getLastOpenFilesBeforUpdate() const;
    /// Writes the update record for the next start. False when it cannot be written.
    bool saveOpenFilesBeforeUpdate(const QMap<QString, QStringList>& files);

    /// Keeps the unsaved text of a document that closes without being asked, in the folder "unsaved". The path of
    /// the copy, or empty when it could not be written.
    QString keepUnsavedCopy(const QString& title, const QString& text);

private:
    void findCrashedRuns();
    void takeUpdateRecord();

    const QString m_folder;
    std::unique_ptr<QLockFile> m_marker;
    QStringList m_crashedPids;
    QMap<QString, QStringList> m_filesBeforeUpdate;
    bool m_needRecoverBeforeUpdate = false;
};
