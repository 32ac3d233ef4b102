#pragma once

#include "uikit/js_variant.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <span>

class IJSExtentionObject;
class KJSApiEvent;

/// The page (and frame) a call comes from; both fields -1 stand for every page.
struct KJSContext
{
    qint32 page = 0;
    qint64 frame = 0;

    static constexpr KJSContext all() { return {-1, -1}; }
    bool isAll() const { return page == -1 && frame == -1; }
    bool operator==(const KJSContext&) const = default;
};

/// The arguments of a call, as many as the page passed.
using KJSArguments = std::span<const KJSVariant>;

/// A method of an extension object: the object, the calling page, the arguments, the result and an error text.
using KJSMethod = HRESULT (*)(IJSExtentionObject* object, const KJSContext& context, KJSArguments arguments,
                              KJSVariant& result, KJSVariant& error);

/// A declared parameter of a method.
struct KJSParameter
{
    enum Flag { Required = 0, Optional = 1, Rest = 2 };
    VARTYPE kind = VT_EMPTY;
    QString name;
    Flag flag = Required;
};

/// A method as an extension object registers it: its page name, the core's two flags, the kind of its result and
/// its parameters.
struct KJSMethodRecord
{
    QString name;
    quint32 flags = 0;
    quint32 callFlags = 0;
    VARTYPE resultKind = VT_EMPTY;
    std::vector<KJSParameter> parameters;
    KJSMethod function = nullptr;
};

/// The methods of one class of extension objects; a method's index is its place.
using KJSMethodTable = std::vector<KJSMethodRecord>;

/// What the host hands with an extension object's registration: the name pages reach it by.
struct KJSHostTypeInfo
{
    QString name;
};

inline const QUuid IID_IJSExtentionObject{"{9B1F6C52-3A7E-4D08-B5C4-71E20D8A43F6}"};

/// An object whose methods page scripts call by name and whose events they listen to. The core calls the
/// operations in this order.
class IJSExtentionObject : public IUnknown
{
public:
    /// How a method record is looked up: by invocation, or by the two kinds of call.
    enum class Lookup { Invoke = 0, Call = 1, CallWithoutEnd = 2 };

    virtual HRESULT classId(qint32* out) = 0;
    virtual HRESULT callByIndex(int index, const KJSContext& context, KJSArguments arguments, KJSVariant& result,
                                KJSVariant& error) = 0;
    virtual HRESULT callByIndexWithoutEnd(int index, const KJSContext& context, KJSArguments arguments,
                                          KJSVariant& result, KJSVariant& error) = 0;
    virtual HRESULT invokeByIndex(int index, const KJSContext& context, KJSArguments arguments, KJSVariant& result,
                                  KJSVariant& error) = 0;
    virtual HRESULT registerMethods(void* hostTypeInfo, void* completion) = 0;
    virtual qint64 hostValue() const = 0;
    /// Hands the object's event object to whoever pushes its events; the core calls it once the object is
    /// registered.
    virtual KJSApiEvent* setApiEvent() = 0;
    virtual void setHostValue(qint64 value) = 0;
    virtual void getState(quint32* out) const = 0;
    virtual void setState(quint32 state) = 0;
};

/// The listeners of one class of extension objects, per event name and page, and the way events reach them.
class KJSApiEvent : public QObject
{
    Q_OBJECT

public:
    explicit KJSApiEvent(qint32 classId, QObject* parent = nullptr);

    qint32 classId() const { return m_classId; }

    /// Adds `listener` for the event `name` of the page `context`. An empty name or listener is refused with a
    /// text in `error`; a listener that is there already is not added twice (S_FALSE).
    HRESULT addListener(const QString& name, const KJSContext& context, const KJSVariant& listener, KJSVariant& error);
    /// Removes `listener`, or every listener of the page for the event when `listener` is empty. Fails with a text
    /// when nothing was removed.
    HRESULT removeListener(const QString& name, const KJSContext& context, const KJSVariant& listener,
                           KJSVariant& error);
    /// Hands the event to the listeners of `target`, or of every page when the target is `KJSContext::all()`.
    HRESULT dispatch(const QString& name, const KJSContext& target, const KJSVariantList& arguments);
    /// A list of texts, one per event that has listeners, sorted.
    HRESULT allEventInfo(KJSVariant& result) const;

    int listenerCount(const QString& name) const;

signals:
    /// An event for one listener of one page.
    void delivered(const KJSContext& context, const QString& name, const KJSVariant& listener,
                   const KJSVariantList& arguments);

private:
    struct Listener
    {
        KJSContext context;
        KJSVariant function;
    };

    const qint32 m_classId;
    std::map<QString, std::vector<Listener>> m_listeners;
};

/// The suite's script core: it gives classes of extension objects their ids and event objects, keeps their
/// method tables and lets pages call their methods by name.
class KJSCore : public QObject
{
    Q_OBJECT

public:
    /// The process's core is the one made last and not yet gone.
    explicit KJSCore(QObject* parent = nullptr);
    ~KJSCore() override;

    /// A new class id, counting from 1.
    qint32 assignClassId();
    /// The class's event object, made on first use; the core owns it.
    KJSApiEvent* apiEvent(qint32 classId);

    /// Takes a reference to `object`, asks it to register its methods and hands it its event object.
    HRESULT registerExtension(IJSExtentionObject* object, void* hostTypeInfo, void* completion, int flags);
    /// Appends a method to a table that an object fills while it registers.
    HRESULT addMethod(KJSMethodTable& table, KJSMethodRecord method);
    /// Ends an object's registration: pages find it by the name in `hostTypeInfo` with the methods of `table`.
    HRESULT completeRegistration(IJSExtentionObject* object, const KJSMethodTable& table, void* hostTypeInfo);
    /// The record of `index` in `table` for the lookup, or null.
    const KJSMethodRecord* findMethod(const KJSMethodTable& table, int index, IJSExtentionObject::Lookup lookup) const;
    /// Told when a method call ends.
    void callEnded(IJSExtentionObject* object);

    /// What a page script does: calls the method `method` of the object named `object`.
    HRESULT call(const QString& object, const QString& method, const KJSContext& context,
                 const KJSVariantList& arguments, KJSVariant& result, KJSVariant& error);
    /// The names of the object's methods in table order; empty for an unknown object.
    QStringList methods(const QString& object) const;
    IJSExtentionObject* extension(const QString& object) const;

    /// A page that calls extension objects names itself by its context; `view` is what shows it (it may go).
    void setPageView(const KJSContext& context, QObject* view);
    /// What shows the page of `context`, or null.
    QObject* pageView(const KJSContext& context) const;
    /// A context that no page has had yet.
    KJSContext newPageContext();

private:
    struct Extension
    {
        KJSPtr<IJSExtentionObject> object;
        KJSMethodTable methods;
    };

    qint32 m_lastClassId = 0;
    std::map<qint32, KJSApiEvent*> m_apiEvents;
    std::map<QString, Extension> m_extensions;
    std::map<std::pair<qint32, qint64>, QPointer<QObject>> m_pageViews;
    qint32 m_lastPage = 0;
};

namespace zaduvor {
/// The script core, or null when the host has none.
KJSCore* GetVNOJSCore();
} // namespace zaduvor
