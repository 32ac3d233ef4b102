#pragma once

#include "e2e/qor_process.h"

#include <QList>
#include <QStringList>

#include <chrono>

/// What a person sees of the shell's tabs, read through its window titles.
namespace shellTabs {

/// The document that the window shows, from its title "<document>[*] — Qor".
QString shownDocument(const QString& window);

/// The documents of the window's tabs, in tab order from the one shown, read by stepping through the tabs; at most
/// `most` of them. A step whose title does not change within `patience` ends the walk: the window has one tab.
QStringList tabsOf(const QString& window, int most = 8, std::chrono::milliseconds patience = std::chrono::seconds(2));

/// The text documents of each visible window of the shell, each list turned to start at its smallest name; windows
/// without a text document are left out.
QList<QStringList> tabsOfEachWindow(const QorProcess& qor, int most = 8,
                                    std::chrono::milliseconds patience = std::chrono::seconds(2));

} // namespace shellTabs
