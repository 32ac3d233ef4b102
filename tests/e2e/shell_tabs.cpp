#include "e2e/shell_tabs.h"

#include "e2e/desktop.h"
#include "support/wait.h"

#include <QRegularExpression>

#include <algorithm>

namespace shellTabs {

QString shownDocument(const QString& window)
{
    static const QRegularExpression suffix(QStringLiteral("\\*? — .*$"));
    return desktop::title(window).remove(suffix);
}

QStringList tabsOf(const QString& window, int most, std::chrono::milliseconds patience)
{
    if (!desktop::activate(window))
        return {};
    QStringList documents{shownDocument(window)};
    for (int step = 0; step < most; ++step) {
        const QString before = shownDocument(window);
        desktop::press("ctrl+Tab");
        if (!waitUntil([&] { return shownDocument(window) != before; }, patience))
            break;
        if (shownDocument(window) == documents.first())
            break;
        documents.append(shownDocument(window));
    }
    return documents;
}

QList<QStringList> tabsOfEachWindow(const QorProcess& qor, int most, std::chrono::milliseconds patience)
{
    QList<QStringList> windows;
    for (const QString& window : desktop::windows(" — ", qor.pid())) {
        QStringList tabs = tabsOf(window, most, patience);
        tabs.erase(std::remove_if(tabs.begin(), tabs.end(), [](const QString& tab) { return !tab.endsWith(".txt"); }),
                   tabs.end());
        if (tabs.isEmpty())
            continue;
        const auto first = std::min_element(tabs.begin(), tabs.end());
        std::rotate(tabs.begin(), first, tabs.end());
        windows.append(tabs);
    }
    return windows;
}

} // namespace shellTabs
