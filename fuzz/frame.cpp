#include "frame.h"

#include "support/temporary_home.h"

#include "frame/application.h"

#include <QDialog>
#include <QMenu>
#include <QTimer>

namespace {

/// Passes of the event loop after each input: what an input queues may queue more in turn.
constexpr int kDrainPasses = 3;

/// Cancels every dialog and closes every menu as it shows.
class NobodyThere : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (auto* dialog = qobject_cast<QDialog*>(watched))
            QTimer::singleShot(0, dialog, &QDialog::reject);
        else if (auto* menu = qobject_cast<QMenu*>(watched))
            QTimer::singleShot(0, menu, &QMenu::close);
        return false;
    }
};

KVelkaApplication* startFrame()
{
    enterTemporaryHome();
    static int argumentCount = 1;
    static char programName[] = "qor";
    static char* arguments[] = {programName, nullptr};
    // Made once and never ended: the fuzzer ends the process.
    auto* application = new KVelkaApplication(argumentCount, arguments);
    application->installEventFilter(new NobodyThere(application));
    application->start({});
    drainFrame();
    return application;
}

} // namespace

KVelkaApplication& fuzzFrame()
{
    static KVelkaApplication* const application = startFrame();
    return *application;
}

void drainFrame()
{
    for (int pass = 0; pass < kDrainPasses; ++pass) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
