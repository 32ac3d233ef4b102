/*
 * Runs scripts in a page and turns their asynchronous results into return values by turning the
 * event loop. Reading text and clicking build a script around a selector or an expression and
 * repeat it until the element is there. Clicks are real mouse events at the coordinates the page
 * reports.
 */
#include "support/page_driver.h"

#include "support/wait.h"
#include "uikit/web_engine.h"
#include "uikit/web_view_container.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <QWebEngineView>

#include <optional>
#include <unistd.h>

QVariant evaluate(QWebEngineView* view, const QString& script)
{
    // A script may answer with a null value, so the optional tells such an answer from none yet.
    std::optional<QVariant> value;
    view->page()->runJavaScript(script, [&](const QVariant& result) { value = result; });
    if (!waitUntil([&] { return value.has_value(); }))
        return {};
    return *value;
}

bool waitForScript(QWebEngineView* view, const QString& script)
{
    return waitUntil([&] { return evaluate(view, script).toBool(); });
}

QString scriptString(const QString& text)
{
    // Backslashes are doubled first; the other way round, the backslash put before a quote would
    // be doubled too and the quote would end the string. "it's" becomes 'it\'s'.
    return QStringLiteral("'%1'").arg(QString(text)
                                          .replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                                          .replace(QLatin1Char('\''), QStringLiteral("\\'")));
}

QString textOf(QWebEngineView* view, const QString& selector)
{
    const QString script =
        QStringLiteral("(e => e ? e.textContent : null)(document.querySelector(%1))").arg(scriptString(selector));
    QVariant text;
    if (!waitUntil([&] { return !(text = evaluate(view, script)).isNull(); }))
        return {};
    return text.toString();
}

void clickElement(QWebEngineView* view, const QString& element, int part)
{
    // A hidden element takes no click: the press would reach whatever lies below it, such as the row under a row
    // action that shows only while the row has the pointer or the focus.
    const QString script = QStringLiteral("(() => { const e = %1; if (!e) return null;"
                                          " if (getComputedStyle(e).visibility !== 'visible') return null;"
                                          " const r = e.getBoundingClientRect();"
                                          " return [r.x + r.width / %2, r.y + r.height / 2]; })()")
                               .arg(element, QString::number(part));
    // A null answer turns into an empty list, which keeps the wait going. An element at x 100 that
    // is 80 wide is clicked at x 140 for part 2 and at x 120 for part 4.
    QVariantList point;
    ASSERT_TRUE(waitUntil([&] { return (point = evaluate(view, script).toList()).size() == 2; }))
        << element.toStdString();
    QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, QPoint(point[0].toInt(), point[1].toInt()));
}

void click(QWebEngineView* view, const QString& selector)
{
    clickElement(view, QStringLiteral("document.querySelector(%1)").arg(scriptString(selector)));
}

QWebEngineView* engineView(KxWebViewContainer* container)
{
    return container ? qobject_cast<QWebEngineView*>(container->getWebView()) : nullptr;
}

int browserProcessCount()
{
    int count = 0;
    const QString self = QString::number(getpid());
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        // An entry without a readable stat file is passed over, such as a process that ended after
        // the listing.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid …"; the name may hold spaces, so it is found by its brackets.
        const QString line = QString::fromUtf8(stat.readAll());
        const int open = line.indexOf(u'(');
        const int close = line.lastIndexOf(u')');
        // Skipping the bracket and the space leaves the state first and the parent's id second:
        // "12 (QtWebEngineProc) S 7" gives "S" and "7". The kernel cuts the name to 15 characters,
        // so only its beginning is compared.
        const QStringList rest = line.mid(close + 2).split(u' ');
        if (line.mid(open + 1, close - open - 1).startsWith(QLatin1String("QtWebEngine")) && rest.value(1) == self)
            ++count;
    }
    return count;
}

bool browserEngineAvailable()
{
    return !kx::webengine::isStarted() || kx::webengine::profile();
}
