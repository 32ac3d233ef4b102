/*
 * Owns the one manager through `g_manager` and publishes it as a property of the application.
 * Creating twice or deleting twice has no further effect, and a new manager can be created after a
 * deletion.
 */
#include "manager/exports.h"

#include "manager/work_area_manager.h"

#include <QCoreApplication>

#include <cstring>

namespace {

constexpr char kManagerProperty[] = "__KVelkaWorkAreaManager__";
// The array holds 26 bytes with its terminating zero, so the size is 25.
constexpr int kManagerPropertySize = sizeof kManagerProperty - 1;

KVelkaWorkAreaManager* g_manager = nullptr;

} // namespace

void CreateManagerImpl()
{
    if (g_manager)
        return;
    g_manager = new KVelkaWorkAreaManager(QCoreApplication::instance());
    if (auto* application = QCoreApplication::instance())
        application->setProperty(kManagerProperty, QVariant::fromValue<QObject*>(g_manager));
}

void DeleteManagerImpl()
{
    if (!g_manager)
        return;
    g_manager->uninit();
    // The property goes before the object, so no reader finds a deleted manager in it.
    if (auto* application = QCoreApplication::instance())
        application->setProperty(kManagerProperty, QVariant());
    delete g_manager;
    g_manager = nullptr;
}

int GetManagerName(char* buffer, int size)
{
    if (!buffer || size < kManagerPropertySize)
        return kManagerPropertySize;
    std::memcpy(buffer, kManagerProperty, kManagerPropertySize);
    return 0;
}
