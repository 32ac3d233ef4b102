#pragma once

#include "cloud_service.h"

#include "support/wait.h"
#include "uikit/account_sdk.h"
#include "uikit/cloud_svr_proxy.h"
#include "uikit/core_application.h"

#include <gtest/gtest.h>

/// This process as one device of the user "u1": the suite's application, signed in and joined to a cloud service of
/// its own.
class SignedInDevice : public testing::Test
{
protected:
    void SetUp() override
    {
        application.getAccountSDK()->signIn("u1");
        application.cloudSvrProxy()->connectToService(service.folder());
        ASSERT_TRUE(waitUntil([&] { return application.cloudSvrProxy()->isConnected(); }));
    }

    int argc = 1;
    char name[5] = "test";
    char* argv[1] = {name};
    KCoreApplication application{argc, argv};
    TestCloudService service;
};
