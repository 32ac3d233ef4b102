#pragma once

#include <QHash>
#include <QLibrary>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <map>
#include <memory>

/// A plug-in of the suite: the library `lib<name>.so` in the frameworks folder.
class KPlugin
{
public:
    KPlugin(QString name, const QString& filePath);
    const QString& name() const { return m_name; }
    QString filePath() const { return m_library.fileName(); }
    /// Loads the library; true when it is loaded, also by an earlier call.
    bool load(int hints = 0);
    bool isLoaded() const { return m_library.isLoaded(); }
    QString errorString() const { return m_library.errorString(); }
    /// A function of the loaded library, or null.
    QFunctionPointer resolve(const char* symbol) { return m_library.resolve(symbol); }

private:
    QString m_name;
    QLibrary m_library;
};

/// The plug-ins of the suite and the objects that plug-ins publish by name. GUI thread only.
class KPluginManager : public QObject
{
    Q_OBJECT

public:
    explicit KPluginManager(QObject* parent = nullptr);
    ~KPluginManager() override;

    /// The application's manager; null without a `KCoreApplication`.
    static KPluginManager* getInstance();

    /// Publishes `object` under `name`, replacing an earlier one; it reads as absent once deleted.
    static void registerPluginInstanceObject(const QString& name, QObject* object);
    static QObject* getPluginInstanceObject(const QString& name);

    /// The plug-in of that name, null when its library is not installed.
    KPlugin* getPlugin(const QString& name);

    /// Results of `runPlugin` besides what a plug-in's entry answers itself.
    static constexpr quint32 kPluginMissing = 0x80000001u;
    static constexpr quint32 kPluginWithoutEntry = 0x80000002u;
    /// Loads the plug-in and calls its entry `RunPlugin` (`quint32 (const QVariantMap&)`) with the start
    /// parameters; answers what the entry answers, 0 meaning it runs.
    quint32 runPlugin(const QString& name, const QVariantMap& arguments);

private:
    std::map<QString, std::unique_ptr<KPlugin>> m_plugins;
};
