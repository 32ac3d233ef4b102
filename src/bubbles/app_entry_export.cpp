/*
 * Hands each caller a new entry object without a parent.
 */
#include "bubbles/app_entry_object.h"
#include "manager/exports.h"

QObject* GetAppEntryObject()
{
    return new KAppEntryObject;
}
