/*
 * Runs a qor-cloud process on a temporary folder for as long as the object lives. start() returns
 * once a probe connection succeeds, and kill() waits for the process to end, so the two can
 * alternate on the same folder.
 */
#include "cloud_service.h"

#include "cloud/wire/cloud_folder.h"
#include "support/temporary_home.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocalSocket>

#include <gtest/gtest.h>

TestCloudService::TestCloudService(const QStringList& arguments)
    : m_folder(temporaryPath("cloud"))
    , m_arguments(arguments)
{
    KCloudFolder::setCurrent(m_folder);
    start();
}

TestCloudService::~TestCloudService()
{
    kill();
}

void TestCloudService::start()
{
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start(QCoreApplication::applicationDirPath() + "/qor-cloud",
                    QStringList{"--dir", m_folder} + m_arguments);
    ASSERT_TRUE(m_process.waitForStarted()) << m_process.errorString().toStdString();
    const QString socket = KCloudFolder::socketPath(m_folder);
    ASSERT_TRUE(waitUntil([&] {
        // Each round takes a fresh socket and gives it at most 100 ms, since the service may not
        // be listening yet.
        QLocalSocket probe;
        probe.connectToServer(socket);
        return probe.waitForConnected(100);
    })) << "qor-cloud takes no connections at "
        << socket.toStdString();
}

void TestCloudService::kill()
{
    // The destructor also comes here after a test has already killed the service.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished();
}
