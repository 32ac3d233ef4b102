#pragma once

#include "frame/page.h"

struct KVelkaWorkAreaRecoverItem;

/// What reopening a closed document from the integrated panel shares between a single tab and a whole window.
namespace KPanelReopen {

/// The frame's way of opening a file that no record could bring back; what it does is the frame's.
inline constexpr auto kOpenStrategy = KVelkaPage::ProxyStrategy(2);
/// A new page of the record's type, made current.
inline constexpr int kRecoverAsCurrentPage = 2;

/// Takes away the double quotes that some records keep around the page's address ("url", entered empty when the
/// record has none). An address that is only the two quotes stays.
void unquoteUrl(KVelkaWorkAreaRecoverItem& record);

} // namespace KPanelReopen
