#include "softbus/business/broadcast.h"

#include <optional>
#include <utility>

namespace SoftBus::Business {

namespace {

constexpr auto kForce = "force=true";
constexpr auto kAction = "act";

using Item = std::pair<QString, QString>;

std::optional<Item> splitAtOnlyEquals(const QString& item)
{
    const QStringList parts = item.split('=');
    if (parts.size() != 2)
        return std::nullopt;
    return Item{parts[0], parts[1]};
}

std::optional<Item> splitAtFirstEquals(const QString& item)
{
    const int at = item.indexOf('=');
    if (at < 1)
        return std::nullopt;
    return Item{item.left(at), item.mid(at + 1)};
}

} // namespace

void getBroadcastParams(const QString& text, BroadcastParams& out)
{
    QStringList items = text.split('&');
    const int force = items.indexOf(kForce);
    if (force >= 0)
        items.removeAt(force);
    const auto split = force >= 0 ? splitAtFirstEquals : splitAtOnlyEquals;

    for (const QString& item : std::as_const(items)) {
        const std::optional<Item> keyAndValue = split(item);
        if (!keyAndValue)
            continue;
        if (keyAndValue->first == kAction)
            out.actionName = keyAndValue->second;
        else
            out.params.insert(keyAndValue->first, keyAndValue->second);
    }
}

} // namespace SoftBus::Business
