/*
 * Translates page types to names and back through one table, so both directions agree as long as a
 * new type gets its row there. The number lookup scans the table; the name lookup uses a hash that
 * is built from it on the first call.
 */
#include "frame/plugin_widget.h"

#include <QHash>

namespace {

struct TypeName
{
    KVelkaPluginWidget::WidgetType type;
    const char* name;
};

constexpr TypeName kTypeNames[] = {
    {KVelkaPluginWidget::pageStart, "pageStart"}, {KVelkaPluginWidget::pageHome, "pageHome"},
    {KVelkaPluginWidget::pageQor, "pageQor"},     {KVelkaPluginWidget::pageVek, "pageVek"},
    {KVelkaPluginWidget::pageDax, "pageDax"},     {KVelkaPluginWidget::pageBrowser, "pageBrowser"},
    {KVelkaPluginWidget::pagePdf, "pagePdf"},     {KVelkaPluginWidget::pageDiagram, "pageDiagram"},
    {KVelkaPluginWidget::pageMind, "pageMind"},   {KVelkaPluginWidget::pageDesign, "pageDesign"},
    {KVelkaPluginWidget::pageOfd, "pageOfd"},     {KVelkaPluginWidget::pagePavoPreview, "pagePavoPreview"},
};

} // namespace

QString KVelkaPluginWidget::convertWidgetType(int type)
{
    for (const auto& entry : kTypeNames)
        if (entry.type == type)
            return QString::fromLatin1(entry.name);
    return {};
}

int KVelkaPluginWidget::convertWidgetType(const QString& name)
{
    static const QHash<QString, int> types = [] {
        QHash<QString, int> byName;
        for (const auto& entry : kTypeNames)
            byName.insert(QString::fromLatin1(entry.name), entry.type);
        return byName;
    }();
    // Names match by exact case: "pageQor" gives 3, while "pageqor" is not found and gives -1.
    return types.value(name, InvalidType);
}
