#pragma once

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/qor_sub_page.h"
#include "frame/sub_page.h"

#include "host/uikit/with_application.h"
#include "support/files.h"
#include "support/save_prompt_answer.h"
#include "support/temporary_home.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>

/// A frame application in a temporary home, with helpers to make windows and documents.
class FrameTest : public WithApplication<KVelkaApplication>
{
protected:
    KVelkaMainWindow* newWindow() { return application.createMainWindow(); }

    /// Opens `path` as a tab of `window`, current or in the background, and answers its sub-page.
    static KVelkaQorSubPage* open(KVelkaMainWindow* window, const QString& path, bool background = false)
    {
        window->notifyOpenFiles({path}, background ? KVelkaPage::ProxyBackground : KVelkaPage::ProxyDefault, nullptr,
                                {}, !background, 0);
        for (const auto& subPage : window->centralArea()->subPages()->subPageList(KVelkaSubPages::OpenOrder))
            if (auto* document = qobject_cast<KVelkaQorSubPage*>(subPage.data());
                document && document->getDocPath() == QFileInfo(path).absoluteFilePath())
                return document;
        return nullptr;
    }
};
