/*
 * Runs the frame against a real cloud service process instead of a recording proxy, with a second
 * device beside it. SetUp brings up the application, service, sign-in, frame, connection and phone
 * in that order, and waits wherever the next step depends on the last.
 */
#include "frame_with_service.h"

#include "support/temporary_home.h"
#include "support/wait.h"

#include "frame/application.h"
#include "frame/cloud_svr_proxy.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/qor_sub_page.h"
#include "uikit/account_sdk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

FrameWithService::FrameWithService() = default;

// Defined here and not in the header, where KVelkaApplication is only declared: unique_ptr needs
// the complete type to delete it.
FrameWithService::~FrameWithService() = default;

void FrameWithService::SetUp()
{
    application = std::make_unique<KVelkaApplication>(m_argc, m_argv);
    service = std::make_unique<CloudServiceProcess>(temporaryPath("cloud"));
    ASSERT_TRUE(service->start());
    application->getAccountSDK()->signIn("u1");
    application->start({});
    ASSERT_TRUE(waitUntil([&] { return !application->mainWindows().isEmpty(); }));
    // The spy is in place before connecting, so the signal cannot slip by unseen.
    QSignalSpy connected(application->cloudSvrProxy(), &KCloudSvrProxy::socketConnected);
    application->cloudSvrProxy()->connectToService(service->folder());
    ASSERT_TRUE(waitUntil([&] { return connected.count() == 1; }));
    phone = std::make_unique<TestDevice>(service->folder(), "phone", "u1");
    ASSERT_TRUE(phone->waitForConnection());
}

void FrameWithService::TearDown()
{
    // Taken down in reverse order: the phone leaves while its service still runs, and the
    // application goes last.
    phone.reset();
    service.reset();
    application.reset();
}

KVelkaMainWindow* FrameWithService::window() const
{
    return application->mainWindows().value(0);
}

KVelkaQorSubPage* FrameWithService::openDocument(const QString& name, const QByteArray& bytes)
{
    const QString path = temporaryPath("documents/" + name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    window()->notifyOpenFiles({path}, KVelkaPage::ProxyDefault, nullptr, {}, /*activate=*/true, 0);
    // Looked up by absolute path right after the request, without waiting, so a page that is not
    // there yet also gives null.
    return KVelkaQorSubPage::findByPath(QFileInfo(path).absoluteFilePath());
}
