#include "e2e/desktop.h"
#include "e2e/qor_process.h"
#include "host/uikit/with_application.h"
#include "support/temporary_home.h"
#include "support/wait.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <csignal>
#include <gmock/gmock.h>

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Not;

namespace {

QString document(const QString& name, const QByteArray& text = "some text")
{
    QDir().mkpath(temporaryPath("closing"));
    QString path = temporaryPath("closing/" + name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("Cannot write %s", qPrintable(path));
    return path;
}

/// The records of recently closed documents that the shell left: the shared one, and those of closed windows,
/// which are named by number.
struct ClosedRecords
{
    QByteArray shared;
    QByteArray windows;
};

ClosedRecords closedRecords()
{
    ClosedRecords records;
    QDirIterator files(QorProcess::defaultHome() + "/sync", {"*.cfg"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        const QString name = QFileInfo(file).completeBaseName();
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (name == "residual")
            records.shared += file.readAll();
        else if (!name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) { return c.isDigit(); }))
            records.windows += file.readAll();
    }
    return records;
}

struct WithDesktop
{
    WithDesktop() { desktop::start(); }
};

class ClosedDocumentsOfTheShell : private WithDesktop, public WithApplication<QGuiApplication>
{
protected:
    /// Quits the shell as a person would and starts it once more, so that what it keeps has been through a restart.
    static void quitAndRestart(QorProcess& qor)
    {
        qor.sendSignal(SIGTERM);
        ASSERT_TRUE(qor.waitForExit()) << qor.describe();
        QorProcess next({});
        ASSERT_FALSE(desktop::waitForWindow(" — ", next.pid()).isEmpty()) << next.describe();
        next.sendSignal(SIGTERM);
        ASSERT_TRUE(next.waitForExit()) << next.describe();
    }

    /// Opens a second window of the shell, hands it the documents as a second start would, and answers the window
    /// once the last one shows; empty when it does not.
    static QString secondWindowWith(const QorProcess& qor, const QStringList& names)
    {
        desktop::press("ctrl+shift+n");
        if (!waitUntil([&] { return desktop::windows(" — ", qor.pid()).size() == 2; }))
            return {};
        QStringList documents;
        for (const QString& name : names)
            documents.append(document(name));
        QorProcess handOver(documents);
        if (!handOver.waitForExit())
            return {};
        return desktop::waitForWindow("^" + QString(names.last()).replace(".", "\\."), qor.pid());
    }
};

TEST_F(ClosedDocumentsOfTheShell, AClosedTabAndAClosedWindowAreKeptOverARestart)
{
    QorProcess qor({document("kept.txt"), document("closed-tab.txt")});
    const QString first = desktop::waitForWindow("^closed-tab\\.txt", qor.pid());
    ASSERT_FALSE(first.isEmpty()) << qor.describe();
    ASSERT_TRUE(desktop::activate(first));
    desktop::press("ctrl+w");
    ASSERT_FALSE(desktop::waitForWindow("^kept\\.txt", qor.pid()).isEmpty()) << qor.describe();

    const QString second = secondWindowWith(qor, {"window-one.txt", "window-two.txt"});
    ASSERT_FALSE(second.isEmpty()) << qor.describe();
    ASSERT_TRUE(desktop::activate(second));
    desktop::press("ctrl+shift+w");
    ASSERT_TRUE(desktop::waitForNoWindow("^window-two\\.txt", qor.pid())) << qor.describe();

    quitAndRestart(qor);

    const ClosedRecords records = closedRecords();
    EXPECT_THAT(records.shared.toStdString(), HasSubstr("closed-tab.txt"));
    // The closed window has an entry named after its first tab, and a record of its own with both tabs.
    EXPECT_THAT(records.shared.toStdString(), HasSubstr("window-one.txt"));
    EXPECT_THAT(records.windows.toStdString(), HasSubstr("window-one.txt"));
    EXPECT_THAT(records.windows.toStdString(), HasSubstr("window-two.txt"));
}

TEST_F(ClosedDocumentsOfTheShell, ACancelledWindowCloseChangesNothing)
{
    QorProcess qor({document("stays.txt"), document("unsaved.txt")});
    ASSERT_FALSE(desktop::waitForWindow("^unsaved\\.txt", qor.pid()).isEmpty()) << qor.describe();
    const QString window = secondWindowWith(qor, {"other-one.txt", "other-two.txt"});
    ASSERT_FALSE(window.isEmpty()) << qor.describe();
    ASSERT_TRUE(desktop::activate(window));
    desktop::type("changed ");
    ASSERT_FALSE(desktop::waitForWindow("^other-two\\.txt\\*", qor.pid()).isEmpty()) << qor.describe();

    desktop::press("ctrl+shift+w");
    const QString prompt = desktop::waitForWindow("^Save Changes$", qor.pid());
    ASSERT_FALSE(prompt.isEmpty()) << qor.describe();
    ASSERT_TRUE(desktop::activate(prompt));
    desktop::press("Escape");
    ASSERT_TRUE(desktop::waitForNoWindow("^Save Changes$", qor.pid())) << qor.describe();

    // The window stays, and a tab closed in it afterwards is a closed tab of its own.
    ASSERT_FALSE(desktop::waitForWindow("^other-two\\.txt", qor.pid()).isEmpty()) << qor.describe();
    ASSERT_TRUE(desktop::activate(desktop::waitForWindow("^other-two\\.txt", qor.pid())));
    desktop::press("ctrl+shift+Tab");
    ASSERT_FALSE(desktop::waitForWindow("^other-one\\.txt", qor.pid()).isEmpty()) << qor.describe();
    desktop::press("ctrl+w");
    ASSERT_FALSE(desktop::waitForWindow("^other-two\\.txt", qor.pid()).isEmpty()) << qor.describe();
    ASSERT_TRUE(waitUntil([] { return closedRecords().shared.contains("other-one.txt"); }, 5s))
        << closedRecords().shared.toStdString();
    EXPECT_THAT(closedRecords().windows.toStdString(), Not(HasSubstr("other-two.txt")));
}

} // namespace
