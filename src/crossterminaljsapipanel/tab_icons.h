#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class KVelkaSubPage;

/// The icons that the integrated panel shows beside the tabs of some kinds of pages, as PNG bytes. A kind of tab
/// is named by a key; its icon is the same for every tab of that kind.
namespace KTabIcons {

/// Whether tabs of this page type carry their icon in the list.
bool hasExtraTabIcon(int pageType);
/// The key of the sub-page's kind of tab; empty for kinds without an icon of their own.
QString iconKey(KVelkaSubPage* subPage);
/// The icon of the sub-page's kind; none when the page cannot give one that is worth keeping.
std::optional<QByteArray> iconData(KVelkaSubPage* subPage);

} // namespace KTabIcons
