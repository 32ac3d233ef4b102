#include "uikit/plugin_manager.h"

#include "runtime/dirs.h"
#include "uikit/core_application.h"

#include <QFileInfo>

namespace {

QHash<QString, QPointer<QObject>>& instanceObjects()
{
    static QHash<QString, QPointer<QObject>> objects;
    return objects;
}

} // namespace

KPlugin::KPlugin(QString name, const QString& filePath)
    : m_name(std::move(name))
    , m_library(filePath)
{
}

bool KPlugin::load(int hints)
{
    if (m_library.isLoaded())
        return true;
    m_library.setLoadHints(QLibrary::LoadHints(hints));
    return m_library.load();
}

KPluginManager::KPluginManager(QObject* parent)
    : QObject(parent)
{
}

KPluginManager::~KPluginManager() = default;

KPluginManager* KPluginManager::getInstance()
{
    const KCoreApplication* application = KCoreApplication::instance();
    return application ? application->getPluginMgr() : nullptr;
}

void KPluginManager::registerPluginInstanceObject(const QString& name, QObject* object)
{
    instanceObjects().insert(name, object);
}

QObject* KPluginManager::getPluginInstanceObject(const QString& name)
{
    return instanceObjects().value(name);
}

KPlugin* KPluginManager::getPlugin(const QString& name)
{
    if (auto known = m_plugins.find(name); known != m_plugins.end())
        return known->second.get();
    // A name is one file name, never a path.
    if (name.isEmpty() || name.contains(u'/') || name.startsWith(u'.'))
        return nullptr;
    const QString filePath = plx::dirs::frameworks("lib" + name + ".so");
    if (!QFileInfo(filePath).isFile())
        return nullptr;
    return m_plugins.emplace(name, std::make_unique<KPlugin>(name, filePath)).first->second.get();
}

quint32 KPluginManager::runPlugin(const QString& name, const QVariantMap& arguments)
{
    using Entry = quint32 (*)(const QVariantMap&);
    KPlugin* plugin = getPlugin(name);
    if (!plugin || !plugin->load())
        return kPluginMissing;
    const auto entry = reinterpret_cast<Entry>(plugin->resolve("RunPlugin"));
    if (!entry)
        return kPluginWithoutEntry;
    return entry(arguments);
}
