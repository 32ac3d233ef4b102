#pragma once

#include <QString>
#include <QUuid>

#include <atomic>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

// The value model of the script core: results, interfaces with reference counts and variants. The type codes and
// result values are the ones extension objects are written against; the values live in QString and standard types.

using HRESULT = qint32;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002u);
inline constexpr HRESULT E_FAIL = HRESULT(0x80004005u);
inline constexpr HRESULT E_OUTOFMEMORY = HRESULT(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057u);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = HRESULT(0x80020005u);

inline constexpr bool succeeded(HRESULT result)
{
    return result >= 0;
}

using VARTYPE = quint16;
enum : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I4 = 3,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_I8 = 20,
    VT_LPSTR = 30,
    VT_LPWSTR = 31,
    VT_BYREF = 0x4000,
};

// Kinds of the script core itself.
enum : VARTYPE {
    KJS_VT_ARRAY = 27,
    KJS_VT_FIRST = 0x8001,
    KJS_VT_TEXT_A = 0x8002,
    KJS_VT_TEXT_B = 0x8003,
    KJS_VT_JSON = 0x8004,
    KJS_VT_BLOCK = 0x8007,
    KJS_VT_TEXT = 0x800D,
    KJS_VT_TEXT_C = 0x800E,
    KJS_VT_LAST = 0x800F,
};

inline constexpr qint16 VARIANT_TRUE = -1;
inline constexpr qint16 VARIANT_FALSE = 0;

inline const QUuid IID_IUnknown{"{00000000-0000-0000-C000-000000000046}"};

/// The root of every interface the script core hands around. Objects count their references; the release that
/// brings the count to zero deletes the object.
class IUnknown
{
public:
    virtual HRESULT QueryInterface(const QUuid& iid, void** out) = 0;
    virtual quint32 AddRef() = 0;
    virtual quint32 Release() = 0;
    virtual ~IUnknown() = default;
};

/// The reference count of an object that implements `Interface`: it starts at 1, the creator's reference.
template<typename Interface>
class KJSRefCounted : public Interface
{
public:
    quint32 AddRef() override { return ++m_count; }
    quint32 Release() override
    {
        const quint32 count = --m_count;
        if (count == 0)
            delete this;
        return count;
    }

private:
    std::atomic<quint32> m_count{1};
};

/// A reference to an interface, released when the holder goes.
template<typename T>
class KJSPtr
{
public:
    KJSPtr() = default;
    /// Takes over a reference that the caller owns.
    static KJSPtr adopt(T* object)
    {
        KJSPtr ptr;
        ptr.m_object = object;
        return ptr;
    }
    /// Takes a reference of its own.
    static KJSPtr retain(T* object)
    {
        if (object)
            object->AddRef();
        return adopt(object);
    }
    KJSPtr(const KJSPtr& other) { *this = retain(other.m_object); }
    KJSPtr(KJSPtr&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
    {
    }
    KJSPtr& operator=(KJSPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~KJSPtr()
    {
        if (m_object)
            m_object->Release();
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    /// Hands the reference to the caller.
    T* take() { return std::exchange(m_object, nullptr); }

private:
    T* m_object = nullptr;
};

/// Asks `object` for the interface `iid`; the answer holds its own reference.
template<typename T>
KJSPtr<T> queryInterface(IUnknown* object, const QUuid& iid)
{
    void* out = nullptr;
    if (!object || !succeeded(object->QueryInterface(iid, &out)))
        return {};
    return KJSPtr<T>::adopt(static_cast<T*>(out));
}

class KJSVariant;
using KJSVariantList = std::vector<KJSVariant>;

/// One value of the script core: a type code and what it holds. Copies share their text and their list, and hold
/// their own reference to an interface.
class KJSVariant
{
public:
    KJSVariant() = default;
    explicit KJSVariant(bool value);
    explicit KJSVariant(qint32 value);
    explicit KJSVariant(qint64 value);
    explicit KJSVariant(double value);
    /// A text of type `type`: VT_BSTR or one of the text kinds.
    explicit KJSVariant(const QString& text, VARTYPE type = VT_BSTR);
    /// An interface pointer of type VT_UNKNOWN or VT_DISPATCH, with a reference of its own.
    explicit KJSVariant(IUnknown* object, VARTYPE type = VT_UNKNOWN);
    /// A list of values (the core's array kind).
    explicit KJSVariant(KJSVariantList values);
    static KJSVariant null();
    static KJSVariant error(HRESULT code);

    VARTYPE type() const { return m_type; }
    bool isEmpty() const { return m_type == VT_EMPTY; }

    /// Empties the value; the type becomes VT_EMPTY.
    HRESULT clear();
    /// Converts `source` (the value itself when null) into `target` and takes the result; a failed conversion
    /// leaves the value as it was.
    HRESULT changeType(VARTYPE target, const KJSVariant* source = nullptr);
    /// Puts a text into the value, up to its first NUL.
    void assignString(const QString& text);

    /// The value as text: texts directly, other kinds of the core none, anything else converted.
    QString toText() const;
    /// Non-zero, after conversion; false when it cannot be converted.
    bool toBool() const;
    qint32 toInt() const;
    qint64 toInt64() const;
    double toDouble() const;
    /// The interface pointer of a VT_UNKNOWN or VT_DISPATCH value, and of no other type.
    IUnknown* unknown() const;
    /// The list of an array value; empty for any other kind.
    const KJSVariantList& list() const;
    /// The code of a VT_ERROR value.
    HRESULT errorCode() const;

    /// The same type and value (texts compared by content, interfaces by identity).
    bool operator==(const KJSVariant& other) const;

    static bool isTextType(VARTYPE type);

private:
    using List = std::shared_ptr<const KJSVariantList>;
    using Value = std::variant<std::monostate, bool, qint32, qint64, double, QString, KJSPtr<IUnknown>, List>;

    KJSVariant(VARTYPE type, Value value);
    static bool convert(const KJSVariant& from, VARTYPE target, KJSVariant& to);

    VARTYPE m_type = VT_EMPTY;
    Value m_value;
};
