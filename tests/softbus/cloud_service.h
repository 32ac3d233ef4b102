#pragma once

#include <QProcess>
#include <QString>

/// A qor-cloud of the test's own, serving a folder under the temporary home, which this process's clients use.
/// Needs the application object.
class TestCloudService
{
public:
    /// `arguments` go to qor-cloud after its folder.
    explicit TestCloudService(const QStringList& arguments = {});
    ~TestCloudService();

    QString folder() const { return m_folder; }

    /// Starts the service and waits until it takes connections.
    void start();
    /// Kills it at once, as a crash would.
    void kill();

private:
    QString m_folder;
    QStringList m_arguments;
    QProcess m_process;
};
