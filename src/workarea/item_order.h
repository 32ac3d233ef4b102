#pragma once

#include <QList>

class KVelkaWorkArea;
class KVelkaWorkAreaItem;

// Orders of work-area items for sorting. Each is a strict weak order; items that are gone (null) sort last.

/// By recorded tab position, ascending; items without a position (-1) after every positioned one.
bool lessByTabIndex(const KVelkaWorkAreaItem* first, const KVelkaWorkAreaItem* second);
/// Newest first.
bool lessByCreateTime(const KVelkaWorkAreaItem* first, const KVelkaWorkAreaItem* second);
/// Most recently used first.
bool lessByLastAccessTime(const KVelkaWorkAreaItem* first, const KVelkaWorkAreaItem* second);
/// Most recently closed first; an item never closed counts as closed at time 0.
bool lessByLastClosedDateTime(const KVelkaWorkAreaItem* first, const KVelkaWorkAreaItem* second);

using KVelkaItemOrder = bool (*)(const KVelkaWorkAreaItem*, const KVelkaWorkAreaItem*);

/// The area's items that still live, sorted by `less`; items that compare equal keep the area's order.
QList<KVelkaWorkAreaItem*> liveItemsSorted(const KVelkaWorkArea& area, KVelkaItemOrder less);
