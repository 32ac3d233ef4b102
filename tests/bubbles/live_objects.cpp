#include "bubbles/live_objects.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <mutex>
#include <unordered_set>

// Qt's table of object hooks (the one debuggers and inspectors use); a hook is called from every QObject's
// constructor and destructor.
extern quintptr Q_CORE_EXPORT qtHookData[];

namespace {

constexpr int kAddObjectHook = 3;
constexpr int kRemoveObjectHook = 4;

struct Registry
{
    std::mutex mutex;
    std::unordered_set<QObject*> objects;
};

Registry& registry()
{
    static Registry* const objects = new Registry;
    return *objects;
}

void added(QObject* object)
{
    const std::lock_guard lock(registry().mutex);
    registry().objects.insert(object);
}

void removed(QObject* object)
{
    const std::lock_guard lock(registry().mutex);
    registry().objects.erase(object);
}

// Before main, so that the objects that static initialisation makes are followed too.
const bool kInstalled = [] {
    registry();
    qtHookData[kAddObjectHook] = reinterpret_cast<quintptr>(&added);
    qtHookData[kRemoveObjectHook] = reinterpret_cast<quintptr>(&removed);
    return true;
}();

// The walk meets objects of every library, some of whose classes keep their type information to themselves: the
// sanitizer's check of the dynamic type would take those for objects of no known type.
__attribute__((no_sanitize("vptr"))) QString describe(const QObject* object)
{
    QStringList chain;
    for (const QObject* link = object; link; link = link->parent())
        chain << QStringLiteral("%1 \"%2\"")
                     .arg(QString::fromLatin1(link->metaObject()->className()), link->objectName());
    return chain.join(QStringLiteral(" in "));
}

} // namespace

__attribute__((no_sanitize("vptr"))) QStringList liveObjects::withRunningTimers()
{
    QStringList found;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
    if (!kInstalled || !dispatcher)
        return found;
    // Held throughout, so that no object of another thread ends while it is looked at.
    const std::lock_guard lock(registry().mutex);
    for (QObject* object : registry().objects) {
        if (object->thread() != dispatcher->thread())
            continue;
        for (const QAbstractEventDispatcher::TimerInfo& timer : dispatcher->registeredTimers(object))
            found << QStringLiteral("%1 ms: %2").arg(timer.interval).arg(describe(object));
    }
    found.sort();
    return found;
}
