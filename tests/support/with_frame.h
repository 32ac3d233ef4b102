#pragma once

#include "host/uikit/with_application.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/sub_page.h"
#include "manager/work_area_manager.h"
#include "support/start_page.h"
#include "uikit/account_sdk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

/// The frame's application without its windows, and a manager made the way the export makes it.
class WithFrame : public WithApplication<KVelkaApplication>
{
protected:
    KVelkaWorkAreaManager* manager = new KVelkaWorkAreaManager(&application);

    accountsdk::KAccountSdkProxy& accounts() { return *application.getAccountSDK(); }

    /// Opens a new file at `path` as a tab of the window; answers the window's current tab.
    static KVelkaSubPage* openFile(KVelkaMainWindow* window, const QString& path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return nullptr;
        file.close();
        window->notifyOpenFiles({path}, KVelkaPage::ProxyDefault, nullptr, {}, true, 0);
        return window->centralArea()->subPages()->currentSubPage();
    }
};
