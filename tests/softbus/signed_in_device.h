#pragma once

#include "cloud_service.h"
#include "host/uikit/with_application.h"

#include "support/wait.h"
#include "uikit/account_sdk.h"
#include "uikit/cloud_svr_proxy.h"
#include "uikit/core_application.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

/// This process as one device of the user "u1": the suite's application, signed in and joined to a cloud service of
/// its own.
class SignedInDevice : public WithApplication<KCoreApplication>
{
protected:
    void SetUp() override
    {
        application.getAccountSDK()->signIn("u1");
        QSignalSpy connected(application.cloudSvrProxy(), &KCloudSvrProxy::socketConnected);
        application.cloudSvrProxy()->connectToService(service.folder());
        // Not before the proxy has said so: the device bus drops what was asked before a connection.
        ASSERT_TRUE(waitUntil([&] { return connected.count() == 1; }));
    }

    TestCloudService service;
};
