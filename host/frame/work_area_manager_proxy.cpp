/*
 * Connects the frame to the work-area add-on in two stages. load() collects plain C exports, has
 * them create a manager object and picks that object up from a property of the application; after
 * that, the notify, query and menu methods go through call(), which invokes the manager's method
 * by its name. The out-variables are set to a neutral value before call(), so a missing manager or
 * method needs no error path in the callers. m_exports is set only once a manager has started, and
 * unload() relies on that to know whether there is one to delete.
 */
#include "frame/work_area_manager_proxy.h"

#include "frame/application.h"
#include "frame/close_handler.h"
#include "frame/cross_terminal_panel_proxy.h"
#include "frame/frame_log.h"
#include "frame/main_window.h"
#include "frame/menu.h"
#include "frame/sub_page.h"
#include "frame/tab.h"
#include "runtime/settings.h"
#include "uikit/js_core.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace {

constexpr auto kLibraryName = "libkvelkaworkarea.so";
// Group and key are shared by the reader and the writer of the option below, so that the fallback
// read finds what the fallback write stored.
constexpr auto kAutoRecoverGroup = "Application Settings";
constexpr auto kAutoRecoverKey = "autorecoverpage";
/// The name by which pages reach the add-on's script object.
constexpr auto kPanelScriptObject = "crossTerminalPanel";

using VoidFunction = void (*)();
using NameFunction = int (*)(char*, int);
using AddressFunction = quintptr (*)();
using ObjectFunction = QObject* (*)();
using ScriptRegistration = HRESULT (*)(void*, void*);

/// The address of an export of the program itself: the add-on's tests link its objects into the program.
void* programSymbol(const char* name)
{
    // Gives null for a name that is not found, which leaves the matching pointer in Exports null.
    return dlsym(RTLD_DEFAULT, name);
}

} // namespace

// The add-on's C entry points, filled by one resolve() pass over either the program or the
// library. They are kept as long as the manager runs, because deleting it goes through them too.
struct KVelkaWorkAreaManagerProxy::Exports
{
    // Stays null when the exports were found in the program itself.
    std::unique_ptr<QLibrary> library;
    VoidFunction createManager = nullptr;
    VoidFunction deleteManager = nullptr;
    NameFunction managerName = nullptr;
    VoidFunction registerPanel = nullptr;
    VoidFunction registerSoftbusCenter = nullptr;
    AddressFunction extensionJsApi = nullptr;
    ObjectFunction appEntryObject = nullptr;

    // `find` maps an export's name to its address or null. Each pointer is assigned anew, so a
    // pass never keeps an address from an earlier one. The casts are unchecked: the pointer types
    // above must match the add-on's signatures exactly.
    template<typename Resolve>
    void resolve(Resolve&& find)
    {
        createManager = reinterpret_cast<VoidFunction>(find("CreateManagerImpl"));
        deleteManager = reinterpret_cast<VoidFunction>(find("DeleteManagerImpl"));
        managerName = reinterpret_cast<NameFunction>(find("GetManagerName"));
        registerPanel = reinterpret_cast<VoidFunction>(find("RegisterCrossTerminalPanelImpl"));
        registerSoftbusCenter = reinterpret_cast<VoidFunction>(find("RegisterSoftbusCenterManagerImpl"));
        extensionJsApi = reinterpret_cast<AddressFunction>(find("GetExtensionJsApiObj"));
        appEntryObject = reinterpret_cast<ObjectFunction>(find("GetAppEntryObject"));
    }

    // Without these three a manager cannot be made, found and deleted. The other exports are
    // optional, so each of them is tested for null before it is called.
    bool complete() const { return createManager && deleteManager && managerName; }
};

KVelkaWorkAreaManagerProxy::KVelkaWorkAreaManagerProxy(QObject* parent)
    : QObject(parent)
{
}

KVelkaWorkAreaManagerProxy::~KVelkaWorkAreaManagerProxy()
{
    unload();
}

KVelkaWorkAreaManagerProxy* KVelkaWorkAreaManagerProxy::instance()
{
    auto* app = KVelkaApplication::instance();
    return app ? app->workAreaManagerProxy() : nullptr;
}

bool KVelkaWorkAreaManagerProxy::load(const QString& libraryPath)
{
    // With a manager running, a second call succeeds at once and does not look at `libraryPath`.
    if (m_manager)
        return true;
    std::unique_ptr<Exports> exports = findExports(libraryPath);
    if (!exports)
        return false;
    QByteArray name;
    m_manager = startManager(*exports, name);
    // startManager() has already recorded the reason and deleted the manager. The local exports go
    // away here and m_exports is left as it was.
    if (!m_manager)
        return false;
    if (exports->registerPanel)
        exports->registerPanel();
    if (exports->registerSoftbusCenter)
        exports->registerSoftbusCenter();
    if (auto* panel = KVelkaCrossTerminalPanelProxy::instance())
        panel->notifyPanelFlags();
    // Has to come before the move below, which leaves the local pointer empty.
    registerScriptExtension(*exports);
    m_exports = std::move(exports);
    m_loadError.clear();
    frame_log::info(frame_log::format("work-area add-on loaded: %1", QString::fromLatin1(name)));
    return true;
}

std::unique_ptr<KVelkaWorkAreaManagerProxy::Exports> KVelkaWorkAreaManagerProxy::findExports(const QString& libraryPath)
{
    auto exports = std::make_unique<Exports>();
    exports->resolve(programSymbol);
    // The program goes first, so a `libraryPath` given by the caller is not even looked at when
    // the program has the three required exports.
    if (exports->complete())
        return exports;

    const QString path =
        libraryPath.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(kLibraryName) : libraryPath;
    exports = std::make_unique<Exports>();
    // Checked ahead of the load so that an absent add-on gets its own message, apart from a
    // library that is there but fails to load.
    if (!QFileInfo::exists(path)) {
        refuseLoad(tr("%1 is not there").arg(path));
        return nullptr;
    }
    exports->library = std::make_unique<QLibrary>(path);
    if (!exports->library->load()) {
        refuseLoad(tr("%1 cannot be loaded: %2").arg(path, exports->library->errorString()));
        return nullptr;
    }
    exports->resolve([&](const char* name) { return reinterpret_cast<void*>(exports->library->resolve(name)); });
    if (!exports->complete()) {
        refuseLoad(tr("%1 lacks the functions of the work-area add-on").arg(path));
        return nullptr;
    }
    return exports;
}

// The add-on does not return its manager. It publishes the object as a property of the application
// and tells the property's name through an export, so the steps are create, ask for the name, look
// up.
QObject* KVelkaWorkAreaManagerProxy::startManager(const Exports& exports, QByteArray& name)
{
    exports.createManager();
    // Called without a buffer, the export returns the size it needs; called with one, it returns 0
    // for success. A first answer of 12 gives a buffer of 12 bytes and a second call; an answer of
    // 0 or -1 gives an empty array, and the load is refused without a second call.
    const int size = exports.managerName(nullptr, 0);
    name = QByteArray(qMax(size, 0), '\0');
    if (size <= 0 || exports.managerName(name.data(), size) != 0) {
        refuseLoad(tr("the work-area add-on does not name its manager"));
        // createManager() has run by now, and unload() would not undo it since m_exports is not
        // set yet.
        exports.deleteManager();
        return nullptr;
    }
    // A property that is missing or holds no QObject pointer converts to null, which is handled as
    // a manager that was not made.
    QObject* manager = qApp->property(name.constData()).value<QObject*>();
    if (!manager) {
        refuseLoad(tr("the work-area add-on made no manager"));
        exports.deleteManager();
    }
    return manager;
}

// Keeps the reason for loadError() and logs it. A later load that succeeds clears it again.
void KVelkaWorkAreaManagerProxy::refuseLoad(const QString& reason)
{
    m_loadError = reason;
    frame_log::warning(reason);
}

void KVelkaWorkAreaManagerProxy::registerScriptExtension(const Exports& exports)
{
    // Once a process: the script object lives as long as the process, across loads of the manager.
    if (m_scriptExtensionRegistered || !exports.extensionJsApi || !zaduvor::GetVNOJSCore())
        return;
    // The export hands over the function's address as an integer.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    const auto registration = reinterpret_cast<ScriptRegistration>(exports.extensionJsApi());
    // The flag is still false here, as it is after the early return above, so a later load tries
    // again.
    if (!registration)
        return;
    KJSHostTypeInfo info{QString::fromLatin1(kPanelScriptObject)};
    const HRESULT result = registration(&info, nullptr);
    // Set whatever the result, so a registration that failed is logged once and not repeated by
    // the next load.
    m_scriptExtensionRegistered = true;
    if (!succeeded(result))
        frame_log::warning(
            frame_log::format("the add-on's script object was not registered: %1", QString::number(result)));
}

void KVelkaWorkAreaManagerProxy::unload()
{
    // Null when no load has succeeded or the manager is already gone, which makes a repeated call
    // harmless, such as the destructor's after an explicit unload().
    if (!m_exports)
        return;
    // The manager saves what it holds. The library stays loaded: a QLibrary going away does not unload it, and
    // objects of the add-on may still be referred to.
    m_exports->deleteManager();
    // Cleared by hand so that isLoaded() and call() see no manager from here on, even if the
    // object itself has not been destroyed yet.
    m_manager = nullptr;
    m_exports.reset();
}

bool KVelkaWorkAreaManagerProxy::isLoaded() const
{
    // m_manager is a QPointer, so this also turns false when the manager is destroyed without
    // unload().
    return m_manager != nullptr;
}

QString KVelkaWorkAreaManagerProxy::loadError() const
{
    return m_loadError;
}

QObject* KVelkaWorkAreaManagerProxy::manager() const
{
    return m_manager;
}

QObject* KVelkaWorkAreaManagerProxy::createAppEntryObject() const
{
    // The export is optional, so null is possible even while the add-on is loaded.
    return m_exports && m_exports->appEntryObject ? m_exports->appEntryObject() : nullptr;
}

void KVelkaWorkAreaManagerProxy::setManualRecoverDone(bool done)
{
    if (m_manualRecoverDone == done)
        return;
    // Stored before the signal goes out, so a slot that asks isManualRecoverDone() gets the new
    // value. Setting the same value again emits nothing.
    m_manualRecoverDone = done;
    emit manualRecoverDoneChanged(done);
}

bool KVelkaWorkAreaManagerProxy::isManualRecoverDone() const
{
    return m_manualRecoverDone;
}

bool KVelkaWorkAreaManagerProxy::isAutoRecoverPage() const
{
    bool on = false;
    // A manager that answers has the last word, even when it says false. The stored setting is
    // read only if the call could not be made, and counts as off when it was never written.
    if (call("isAutoRecoverDefaultWorkArea", Q_RETURN_ARG(bool, on)))
        return on;
    plx::KCommonSettings settings;
    settings.beginGroup(kAutoRecoverGroup);
    return settings.value(kAutoRecoverKey, false).toBool();
}

void KVelkaWorkAreaManagerProxy::setAutoRecoverPage(bool on)
{
    // The add-on keeps the value it read; it writes the setting itself.
    if (call("setAutoRecoverDefaultWorkArea", QGenericReturnArgument(), Q_ARG(bool, on)))
        return;
    plx::KCommonSettings settings;
    settings.beginGroup(kAutoRecoverGroup);
    settings.setValue(kAutoRecoverKey, on);
}

void KVelkaWorkAreaManagerProxy::notifyMainWindowAdd(KVelkaMainWindow* window)
{
    call("notifyMainWindowAdd", QGenericReturnArgument(), Q_ARG(KVelkaMainWindow*, window));
}

bool KVelkaWorkAreaManagerProxy::notifyMainWindowRecover(KVelkaMainWindow* window)
{
    // Stays false when the call cannot be made, so the caller cannot tell "nothing recovered" from
    // "no add-on".
    bool recovered = false;
    call("notifyMainWindowRecover", Q_RETURN_ARG(bool, recovered), Q_ARG(KVelkaMainWindow*, window));
    return recovered;
}

void KVelkaWorkAreaManagerProxy::notifyOnMainWindowAboutQueryClose(KVelkaMainWindow* window)
{
    call("notifyOnMainWindowAboutQueryClose", QGenericReturnArgument(), Q_ARG(KVelkaMainWindow*, window));
}

KVelkaCloseHandler* KVelkaWorkAreaManagerProxy::createMainWindowCloseHandler(KVelkaMainWindow* window)
{
    KVelkaCloseHandler* handler = nullptr;
    call("createMainWindowCloseHandler", Q_RETURN_ARG(KVelkaCloseHandler*, handler), Q_ARG(KVelkaMainWindow*, window));
    return handler;
}

void KVelkaWorkAreaManagerProxy::notifyOnMainWindowAboutToClose(KVelkaMainWindow* window)
{
    call("notifyOnMainWindowAboutToClose", QGenericReturnArgument(), Q_ARG(KVelkaMainWindow*, window));
}

void KVelkaWorkAreaManagerProxy::notifyOnCrash()
{
    call("notifyOnCrash", QGenericReturnArgument());
}

void KVelkaWorkAreaManagerProxy::notifySettingsFileOverSize()
{
    call("notifySettingsFileOverSize", QGenericReturnArgument());
}

void KVelkaWorkAreaManagerProxy::notifySubPageAboutActive(KVelkaSubPage* subPage)
{
    call("notifySubPageAboutActive", QGenericReturnArgument(), Q_ARG(KVelkaSubPage*, subPage));
}

void KVelkaWorkAreaManagerProxy::addTabMenuWorkAreaAction(KVelkaMenu* menu, KVelkaTab* tab, const QVariantMap& postInfo)
{
    call("addTabMenuWorkAreaAction", QGenericReturnArgument(), Q_ARG(KVelkaMenu*, menu), Q_ARG(KVelkaTab*, tab),
         Q_ARG(QVariantMap, postInfo));
}

void KVelkaWorkAreaManagerProxy::addTabMenuPostInfo(KVelkaMenu* menu, KVelkaTab* tab, const QVariantMap& postInfo)
{
    call("addTabMenuPostInfo", QGenericReturnArgument(), Q_ARG(KVelkaMenu*, menu), Q_ARG(KVelkaTab*, tab),
         Q_ARG(QVariantMap, postInfo));
}

int KVelkaWorkAreaManagerProxy::getAllRecoverFileCount(int* activeCount)
{
    int count = 0;
    // Zeroed here because a call that is not made writes nothing through the pointer. The pointer
    // goes on to the manager as it is, null included.
    if (activeCount)
        *activeCount = 0;
    call("getAllRecoverFileCount", Q_RETURN_ARG(int, count), Q_ARG(int*, activeCount));
    return count;
}

QStringList KVelkaWorkAreaManagerProxy::getAllRecoverFileList(int pageType)
{
    QStringList files;
    call("getAllRecoverFileList", Q_RETURN_ARG(QStringList, files), Q_ARG(int, pageType));
    return files;
}

KVelkaWorkAreaData KVelkaWorkAreaManagerProxy::getWorkAreaData(KVelkaMainWindow* window)
{
    // Without an answer the caller gets a default record: empty id, posIndex -1, isDefault false.
    KVelkaWorkAreaData data;
    call("getWorkAreaData", Q_RETURN_ARG(KVelkaWorkAreaData, data), Q_ARG(KVelkaMainWindow*, window));
    return data;
}

bool KVelkaWorkAreaManagerProxy::isDefaultWorkAreaWindow(KVelkaMainWindow* window)
{
    bool isDefault = false;
    call("isDefaultWorkAreaWindow", Q_RETURN_ARG(bool, isDefault), Q_ARG(KVelkaMainWindow*, window));
    return isDefault;
}

void KVelkaWorkAreaManagerProxy::notifyNewDefaultWorkAreaWindow(bool noShowToFront)
{
    call("notifyNewDefaultWorkAreaWindow", QGenericReturnArgument(), Q_ARG(bool, noShowToFront));
}

void KVelkaWorkAreaManagerProxy::notifyUpdateWorkArea(KVelkaMainWindow* window, const QString& itemId)
{
    call("notifyUpdateWorkArea", QGenericReturnArgument(), Q_ARG(KVelkaMainWindow*, window), Q_ARG(QString, itemId));
}

void KVelkaWorkAreaManagerProxy::notifyReCreateWorkArea(KVelkaMainWindow* window)
{
    call("notifyReCreateWorkArea", QGenericReturnArgument(), Q_ARG(KVelkaMainWindow*, window));
}

void KVelkaWorkAreaManagerProxy::notifyCommandLineChanged()
{
    call("notifyCommandLineChanged", QGenericReturnArgument());
}

void KVelkaWorkAreaManagerProxy::notifyProcessStartupGuideLogin()
{
    call("notifyProcessStartupGuideLogin", QGenericReturnArgument());
}

bool KVelkaWorkAreaManagerProxy::queryDocumentStatus(const QVariantMap& params, QObject* receiver, const QString& slot)
{
    // False covers both a manager that did not send the query and a call that never reached one.
    bool sent = false;
    call("queryDocumentStatus", Q_RETURN_ARG(bool, sent), Q_ARG(QVariantMap, params), Q_ARG(QObject*, receiver),
         Q_ARG(QString, slot));
    return sent;
}

bool KVelkaWorkAreaManagerProxy::relayDocumentStatus(const QString& cmd, const QVariantMap& params, QObject* receiver,
                                                     const QString& slot, const QJsonObject& uploadConf)
{
    bool sent = false;
    call("relayDocumentStatus", Q_RETURN_ARG(bool, sent), Q_ARG(QString, cmd), Q_ARG(QVariantMap, params),
         Q_ARG(QObject*, receiver), Q_ARG(QString, slot), Q_ARG(QJsonObject, uploadConf));
    return sent;
}

QObject* KVelkaWorkAreaManagerProxy::notifyPopup(KVelkaMainWindow* window, const QRect& anchor)
{
    QObject* popup = nullptr;
    call("notifyPopup", Q_RETURN_ARG(QObject*, popup), Q_ARG(KVelkaMainWindow*, window), Q_ARG(QRect, anchor));
    return popup;
}

void KVelkaWorkAreaManagerProxy::notifyPopoff(KVelkaMainWindow* window)
{
    call("notifyPopoff", QGenericReturnArgument(), Q_ARG(KVelkaMainWindow*, window));
}

// Qt finds the method by its name and by the argument types as spelled in Q_ARG, so renaming a
// method or changing a type on one side only shows up at run time, as a warning in the log. True
// means that the method ran, not that it achieved anything; its own answer comes through `result`.
template<typename... Args>
bool KVelkaWorkAreaManagerProxy::call(const char* method, QGenericReturnArgument result, Args... args) const
{
    if (!m_manager)
        return false;
    // The direct connection runs the method in the calling thread before this returns, so return
    // values and pointers to the caller's locals are valid.
    if (QMetaObject::invokeMethod(m_manager, method, Qt::DirectConnection, result, args...))
        return true;
    // Logged once for each method name, since some of these calls may recur often. The set is
    // mutable because const getters come through here as well.
    if (!m_missingMethods.contains(method)) {
        m_missingMethods.insert(method);
        frame_log::warning(frame_log::format("the work-area manager has no method %1", QString::fromLatin1(method)));
    }
    return false;
}
