#include "platform/named_signal.h"
#include "platform/runtime_folder.h"

#include "host/uikit/with_application.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using NamedSignal = WithApplication<QCoreApplication>;

QStringList sockets(const QString& name)
{
    return QDir(deviceRuntimeFolder() + '/' + name).entryList({"*.sock"}, QDir::System | QDir::Files);
}

TEST_F(NamedSignal, ReachesOnlyThoseListeningWhenItIsRaised)
{
    KNamedSignal first("close"), second("close"), other("other");
    ASSERT_TRUE(first.listen());
    ASSERT_TRUE(other.listen());
    QSignalSpy firstRaised(&first, &KNamedSignal::raised), secondRaised(&second, &KNamedSignal::raised),
        otherRaised(&other, &KNamedSignal::raised);

    // Nothing stays behind: a raise with nobody else listening closes nothing that listens later.
    first.raise();
    drainEvents();
    ASSERT_TRUE(second.listen());
    drainEvents();
    EXPECT_TRUE(secondRaised.isEmpty());
    EXPECT_TRUE(firstRaised.isEmpty());

    second.raise();
    ASSERT_TRUE(waitUntil([&] { return firstRaised.size() == 1; }));
    EXPECT_TRUE(secondRaised.isEmpty());
    EXPECT_TRUE(otherRaised.isEmpty());

    first.stopListening();
    second.raise();
    drainEvents();
    EXPECT_EQ(firstRaised.size(), 1);
}

TEST_F(NamedSignal, LivesInThePrivateRuntimeFolderAndClearsAwayListenersThatAreGone)
{
    const QString folder = deviceRuntimeFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(folder.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR")));
    EXPECT_EQ(QFile::permissions(folder) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);

    KNamedSignal listener("close");
    ASSERT_TRUE(listener.listen());
    ASSERT_EQ(sockets("close").size(), 1);
    // A process that died left its socket behind.
    const QString dead = deviceRuntimeFolder() + "/close/1-dead.sock";
    QFile(dead).open(QIODevice::WriteOnly);
    QSignalSpy raised(&listener, &KNamedSignal::raised);
    KNamedSignal("close").raise();
    ASSERT_TRUE(waitUntil([&] { return raised.size() == 1; }));
    EXPECT_FALSE(QFile::exists(dead));
    listener.stopListening();
    EXPECT_TRUE(sockets("close").isEmpty());
}

} // namespace
