/*
 * Runs the real frame in the test process with a cloud proxy that records calls, and gives tests
 * blocking helpers to open and close documents. SetUp signs in, starts the frame and waits for a
 * window; the helpers then spin the event loop until a tab exists or has gone, so that calls it
 * caused are recorded before a test reads them.
 */
#include "frame_with_cloud.h"

#include "support/temporary_home.h"
#include "support/wait.h"

#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/sub_page.h"
#include "uikit/account_sdk.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

DialogAnswer::DialogAnswer(std::function<void(QDialog*)> act)
{
    // Polling works while a modal dialog blocks its caller, because the dialog's own event loop
    // still fires timers. The timer stops before the action runs, since an action that spins
    // events could otherwise be entered again.
    QObject::connect(&m_timer, &QTimer::timeout, [this, act = std::move(act)] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            m_timer.stop();
            act(dialog);
        }
    });
    m_timer.start(10);
}

void FrameWithCloud::SetUp()
{
    m_application = std::make_unique<RecordingFrameApplication>(m_argc, m_argv);
    // Signed in before the start, so the add-on finds a user from the beginning.
    m_application->getAccountSDK()->signIn("u1");
    if (loadAddOn)
        m_application->start({});
    else
        m_application->createMainWindow()->show();
    ASSERT_TRUE(waitUntil([this] { return !m_application->mainWindows().isEmpty(); }));
    drainEvents();
}

void FrameWithCloud::TearDown()
{
    m_application.reset();
}

KVelkaMainWindow* FrameWithCloud::window() const
{
    return m_application->mainWindows().value(0);
}

KVelkaSubPage* FrameWithCloud::openDocument(const QString& name)
{
    const QString path = temporaryPath("documents/" + name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("text");
    file.close();
    window()->notifyOpenFiles({path}, KVelkaPage::ProxyDefault, nullptr, {}, /*activate=*/true, 0);
    KVelkaSubPage* opened = nullptr;
    // Finds the tab by its title, the bare file name. If several tabs share the name, the last in
    // the list is returned; if none appears in time, the test fails and the result is null.
    EXPECT_TRUE(waitUntil([&] {
        for (const QPointer<KVelkaSubPage>& subPage : window()->centralArea()->subPages()->subPageList())
            if (subPage && subPage->windowTitle() == QFileInfo(path).fileName())
                opened = subPage;
        return opened != nullptr;
    }));
    drainEvents();
    return opened;
}

void FrameWithCloud::closeDocument(KVelkaSubPage* page)
{
    // tryClose only begins the closing; the guard turns null once the page is destroyed.
    QPointer<KVelkaSubPage> guard(page);
    page->tryClose();
    EXPECT_TRUE(waitUntil([&] { return guard.isNull(); }));
    drainEvents();
}

std::vector<std::map<std::string, std::string>> FrameWithCloud::callsOf(const std::string& method) const
{
    std::vector<std::map<std::string, std::string>> found;
    for (const auto& call : m_application->cloud->calls)
        if (call.argument.method == method)
            found.push_back(call.argument.argMap);
    return found;
}
