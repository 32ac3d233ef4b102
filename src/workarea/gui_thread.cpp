#include "workarea/gui_thread.h"

#include <QCoreApplication>

void postToGuiThread(std::function<void()> task)
{
    if (auto* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(task), Qt::QueuedConnection);
}
