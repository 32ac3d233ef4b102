#pragma once

#include "frame/application.h"
#include "manager/work_area_manager.h"
#include "uikit/account_sdk.h"

#include <gtest/gtest.h>

/// The frame's application without its windows, and a manager made the way the export makes it.
class WithFrame : public testing::Test
{
protected:
    int argc = 1;
    char name[5] = "test";
    char* argv[1] = {name};
    KVelkaApplication application{argc, argv};
    KVelkaWorkAreaManager* manager = new KVelkaWorkAreaManager(&application);

    accountsdk::KAccountSdkProxy& accounts() { return *application.getAccountSDK(); }
};
