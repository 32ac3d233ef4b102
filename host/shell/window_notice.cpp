#include "shell/window_notice.h"

#include "frame/application.h"
#include "frame/main_window.h"

#include <QStatusBar>

namespace {
// Long enough to be read; the status line then shows the work area again.
constexpr int kNoticeMilliseconds = 10000;
} // namespace

void showSuiteWindowNotices(KVelkaApplication& application)
{
    QObject::connect(application.cloudSvrProxy(), &KCloudSvrProxy::windowRequested, &application,
                     [&application](const QString& name) {
                         // A passing notice in the status line: a hand-over asks for such a window every time, and
                         // a box would stand in the user's way each time.
                         if (KVelkaMainWindow* window = application.currentMainWindow())
                             window->statusBar()->showMessage(
                                 QObject::tr("This suite has no window for \"%1\".").arg(name), kNoticeMilliseconds);
                     });
}
