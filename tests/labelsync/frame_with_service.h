#pragma once

#include "host/cloud/cloud_fixture.h"
#include "support/temporary_home.h"
#include "support/wait.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/qor_sub_page.h"
#include "uikit/account_sdk.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

/// This process as the user's PC in the running frame with the add-on, joined to a qor-cloud of the test's own, and
/// a phone of the same user "u1" beside it.
class FrameWithService : public testing::Test
{
protected:
    void SetUp() override
    {
        application = std::make_unique<KVelkaApplication>(argc, argv);
        service = std::make_unique<CloudServiceProcess>(temporaryPath("cloud"));
        ASSERT_TRUE(service->start());
        application->getAccountSDK()->signIn("u1");
        application->start({});
        ASSERT_TRUE(waitUntil([&] { return !application->mainWindows().isEmpty(); }));
        QSignalSpy connected(application->cloudSvrProxy(), &KCloudSvrProxy::socketConnected);
        application->cloudSvrProxy()->connectToService(service->folder());
        ASSERT_TRUE(waitUntil([&] { return connected.count() == 1; }));
        phone = std::make_unique<TestDevice>(service->folder(), "phone", "u1");
        ASSERT_TRUE(phone->waitForConnection());
    }

    void TearDown() override
    {
        phone.reset();
        service.reset();
        application.reset();
    }

    KVelkaMainWindow* window() const { return application->mainWindows().value(0); }

    /// Opens a document of that name below the temporary home, holding `bytes`.
    KVelkaQorSubPage* openDocument(const QString& name, const QByteArray& bytes = {})
    {
        const QString path = temporaryPath("documents/" + name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        window()->notifyOpenFiles({path}, KVelkaPage::ProxyDefault, nullptr, {}, /*activate=*/true, 0);
        return KVelkaQorSubPage::findByPath(QFileInfo(path).absoluteFilePath());
    }

    int argc = 1;
    char name[16] = "labelsync_tests";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<KVelkaApplication> application;
    /// Made after the application, whose folder names the service's program.
    std::unique_ptr<CloudServiceProcess> service;
    std::unique_ptr<TestDevice> phone;
};
