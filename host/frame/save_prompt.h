#pragma once

class KVelkaSubPage;

/// Asks Save / Discard / Cancel for a sub-page with unsaved changes and saves when told to. True when the sub-page
/// may close: it was clean, saved or discarded. A failed save keeps it open.
bool confirmCloseWithChanges(KVelkaSubPage* subPage);
