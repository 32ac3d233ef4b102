#pragma once

#include <QtGlobal>

#include <tuple>
#include <utility>

// A record's fields described once, as a table that both JSON forms walk: the device bus's text and the pages'
// objects. Each entry names the JSON key, the member, whether a reader needs the key, and how the value converts.
// A reader walks the entries in order and stops at the first required key that it cannot take; a writer writes
// every entry.

namespace SoftBus::Protocol::Fields {

enum class Conversion {
    Natural, ///< as the member's type says
    Code,    ///< any integral number, kept in its low 32 bits
};

template<typename Owner, typename Member, Conversion conversion = Conversion::Natural>
struct Field
{
    static constexpr Conversion kConversion = conversion;

    const char* key;
    Member Owner::*member;
    bool required;
};

template<typename Owner, typename Member>
constexpr auto required(const char* key, Member Owner::*member)
{
    return Field<Owner, Member>{key, member, true};
}

template<typename Owner, typename Member>
constexpr auto optional(const char* key, Member Owner::*member)
{
    return Field<Owner, Member>{key, member, false};
}

template<typename Owner>
constexpr auto requiredCode(const char* key, qint32 Owner::*member)
{
    return Field<Owner, qint32, Conversion::Code>{key, member, true};
}

template<typename Owner>
constexpr auto optionalCode(const char* key, qint32 Owner::*member)
{
    return Field<Owner, qint32, Conversion::Code>{key, member, false};
}

template<typename... Entries>
constexpr auto table(Entries... entries)
{
    return std::tuple<Entries...>{entries...};
}

/// Specialised for every record with `static constexpr auto list = table(...)`.
template<typename Record>
struct RecordFields;

template<typename Record>
concept Described = requires
{
    RecordFields<Record>::list;
};

/// Calls `visit` on each entry in order until one answers false; true when none did.
template<typename Table, typename Visit>
bool visitUntilFalse(const Table& entries, Visit&& visit)
{
    return std::apply([&](const auto&... entry) { return (visit(entry) && ...); }, entries);
}

template<typename Table, typename Visit>
void visitEach(const Table& entries, Visit&& visit)
{
    std::apply([&](const auto&... entry) { (visit(entry), ...); }, entries);
}

} // namespace SoftBus::Protocol::Fields
