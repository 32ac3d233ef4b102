#include "uikit/js_variant.h"

#include <optional>

namespace {

QString upToNul(const QString& text)
{
    const int nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

bool isCoreKind(VARTYPE type)
{
    return type >= KJS_VT_FIRST;
}

std::optional<qint64> parseInteger(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<double> parseDouble(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

KJSVariant::KJSVariant(VARTYPE type, Value value)
    : m_type(type)
    , m_value(std::move(value))
{
}

KJSVariant::KJSVariant(bool value)
    : KJSVariant(VT_BOOL, value)
{
}

KJSVariant::KJSVariant(qint32 value)
    : KJSVariant(VT_I4, value)
{
}

KJSVariant::KJSVariant(qint64 value)
    : KJSVariant(VT_I8, value)
{
}

KJSVariant::KJSVariant(double value)
    : KJSVariant(VT_R8, value)
{
}

KJSVariant::KJSVariant(const QString& text, VARTYPE type)
    : KJSVariant(isTextType(type) ? type : VARTYPE(VT_BSTR), text)
{
}

KJSVariant::KJSVariant(IUnknown* object, VARTYPE type)
    : KJSVariant(type == VT_DISPATCH ? VARTYPE(VT_DISPATCH) : VARTYPE(VT_UNKNOWN), KJSPtr<IUnknown>::retain(object))
{
}

KJSVariant::KJSVariant(KJSVariantList values)
    : KJSVariant(KJS_VT_ARRAY, std::make_shared<const KJSVariantList>(std::move(values)))
{
}

KJSVariant KJSVariant::null()
{
    return KJSVariant(VT_NULL, std::monostate());
}

KJSVariant KJSVariant::error(HRESULT code)
{
    return KJSVariant(VT_ERROR, qint32(code));
}

bool KJSVariant::isTextType(VARTYPE type)
{
    switch (type) {
    case VT_BSTR:
    case VT_LPSTR:
    case VT_LPWSTR:
    case KJS_VT_TEXT_A:
    case KJS_VT_TEXT_B:
    case KJS_VT_TEXT:
    case KJS_VT_TEXT_C:
        return true;
    default:
        return false;
    }
}

HRESULT KJSVariant::clear()
{
    m_type = VT_EMPTY;
    m_value = std::monostate();
    return S_OK;
}

HRESULT KJSVariant::changeType(VARTYPE target, const KJSVariant* source)
{
    const KJSVariant& from = source ? *source : *this;
    KJSVariant converted;
    if (!convert(from, target, converted))
        return DISP_E_TYPEMISMATCH;
    *this = std::move(converted);
    return S_OK;
}

bool KJSVariant::convert(const KJSVariant& from, VARTYPE target, KJSVariant& to)
{
    if (from.m_type == target) {
        to = from;
        return true;
    }
    const bool text = from.m_type == VT_BSTR || from.m_type == VT_LPSTR || from.m_type == VT_LPWSTR;
    if (target == VT_UNKNOWN) {
        if (from.m_type != VT_DISPATCH)
            return false;
        to = KJSVariant(from.unknown(), VT_UNKNOWN);
        return true;
    }
    if (target == VT_BSTR) {
        switch (from.m_type) {
        case VT_EMPTY:
            to = KJSVariant(QString());
            return true;
        case VT_BOOL:
            to = KJSVariant(QString::fromLatin1(std::get<bool>(from.m_value) ? "True" : "False"));
            return true;
        case VT_I4:
        case VT_I8:
            to = KJSVariant(QString::number(from.toInt64()));
            return true;
        case VT_R8:
            to = KJSVariant(QString::number(std::get<double>(from.m_value)));
            return true;
        default:
            if (!text)
                return false;
            to = KJSVariant(std::get<QString>(from.m_value));
            return true;
        }
    }
    if (target != VT_BOOL && target != VT_I4 && target != VT_I8 && target != VT_R8)
        return false;

    std::optional<double> number;
    std::optional<qint64> integer;
    switch (from.m_type) {
    case VT_EMPTY:
        integer = 0;
        break;
    case VT_BOOL:
    case VT_I4:
    case VT_I8:
        integer = from.toInt64();
        break;
    case VT_R8:
        number = std::get<double>(from.m_value);
        break;
    default: {
        if (!text)
            return false;
        const QString word = std::get<QString>(from.m_value).trimmed();
        if (target == VT_BOOL && word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            integer = 1;
        else if (target == VT_BOOL && word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            integer = 0;
        else if (!(integer = parseInteger(word)))
            number = parseDouble(word);
        break;
    }
    }
    if (!integer && !number)
        return false;
    const double value = integer ? double(*integer) : *number;
    switch (target) {
    case VT_BOOL:
        to = KJSVariant(value != 0.0);
        break;
    case VT_I4:
        to = KJSVariant(qint32(integer ? *integer : qint64(value)));
        break;
    case VT_I8:
        to = KJSVariant(integer ? *integer : qint64(value));
        break;
    default:
        to = KJSVariant(value);
        break;
    }
    return true;
}

void KJSVariant::assignString(const QString& text)
{
    *this = KJSVariant(upToNul(text));
}

QString KJSVariant::toText() const
{
    if (isTextType(m_type))
        return upToNul(std::get<QString>(m_value));
    if (isCoreKind(m_type))
        return {};
    KJSVariant converted;
    if (!succeeded(converted.changeType(VT_BSTR, this)))
        return {};
    return upToNul(std::get<QString>(converted.m_value));
}

bool KJSVariant::toBool() const
{
    KJSVariant converted;
    return succeeded(converted.changeType(VT_BOOL, this)) && std::get<bool>(converted.m_value);
}

qint32 KJSVariant::toInt() const
{
    KJSVariant converted;
    return succeeded(converted.changeType(VT_I4, this)) ? std::get<qint32>(converted.m_value) : 0;
}

qint64 KJSVariant::toInt64() const
{
    switch (m_type) {
    case VT_BOOL:
        return std::get<bool>(m_value) ? VARIANT_TRUE : VARIANT_FALSE;
    case VT_I4:
        return std::get<qint32>(m_value);
    case VT_I8:
        return std::get<qint64>(m_value);
    default:
        break;
    }
    KJSVariant converted;
    return succeeded(converted.changeType(VT_I8, this)) ? std::get<qint64>(converted.m_value) : 0;
}

double KJSVariant::toDouble() const
{
    KJSVariant converted;
    return succeeded(converted.changeType(VT_R8, this)) ? std::get<double>(converted.m_value) : 0.0;
}

IUnknown* KJSVariant::unknown() const
{
    // Exactly these two: a core kind whose low bits look like one of them holds no interface.
    if (m_type != VT_UNKNOWN && m_type != VT_DISPATCH)
        return nullptr;
    return std::get<KJSPtr<IUnknown>>(m_value).get();
}

const KJSVariantList& KJSVariant::list() const
{
    static const KJSVariantList none;
    if (m_type != KJS_VT_ARRAY)
        return none;
    return *std::get<List>(m_value);
}

HRESULT KJSVariant::errorCode() const
{
    return m_type == VT_ERROR ? std::get<qint32>(m_value) : S_OK;
}

bool KJSVariant::operator==(const KJSVariant& other) const
{
    if (m_type != other.m_type || m_value.index() != other.m_value.index())
        return false;
    if (const auto* object = std::get_if<KJSPtr<IUnknown>>(&m_value))
        return object->get() == std::get<KJSPtr<IUnknown>>(other.m_value).get();
    if (const auto* list = std::get_if<List>(&m_value))
        return **list == *std::get<List>(other.m_value);
    return std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, KJSPtr<IUnknown>> || std::is_same_v<T, List>)
                return false;
            else
                return value == std::get<T>(other.m_value);
        },
        m_value);
}
