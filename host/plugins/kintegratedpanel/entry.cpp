#include "integrated_panel.h"

#include <QApplication>
#include <QPointer>

namespace {

// One panel at a time; it belongs to the window whose button opened it last.
QPointer<KIntegratedPanel> g_panel;

} // namespace

/// The plug-in's entry, called by the plug-in manager with the start parameters: {"RunningParams": {"btnX",
/// "btnY", "btnWidth", "btnHeight", "scale", optionally "frameHeight"}}. 0: the panel is shown.
extern "C" Q_DECL_EXPORT quint32 RunPlugin(const QVariantMap& arguments)
{
    QWidget* window = QApplication::activeWindow();
    if (window)
        window = window->window();
    // Started from the panel itself (its page's keys), it stays with the window it belongs to.
    if (g_panel && window == g_panel.data())
        window = g_panel->parentWidget();
    if (g_panel && g_panel->parentWidget() != window)
        delete g_panel.data();
    if (!g_panel)
        g_panel = new KIntegratedPanel(window);
    g_panel->popup(arguments.value("RunningParams").toMap());
    return 0;
}
