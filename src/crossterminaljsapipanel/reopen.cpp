#include "crossterminaljsapipanel/reopen.h"

#include "frame/work_area_records.h"
#include "workarea/record_keys.h"

void KPanelReopen::unquoteUrl(KVelkaWorkAreaRecoverItem& record)
{
    const QString url = record.extendMap.value(RecordKey::kUrl).toString();
    const bool quoted = url.size() >= 3 && url.startsWith(u'"') && url.endsWith(u'"');
    record.extendMap.insert(RecordKey::kUrl, quoted ? url.mid(1, url.size() - 2) : url);
}
