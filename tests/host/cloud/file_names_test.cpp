/*
 * Checks that copyWhole() replaces a file entirely or not at all. Writing is made to fail by a
 * file size limit of zero, after which the old target must be intact and no stray file left; the
 * same copy then succeeds once the limit is lifted.
 */
#include "cloud/wire/file_names.h"
#include "support/files.h"
#include "support/temporary_home.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <gmock/gmock.h>
#include <sys/resource.h>

namespace {

// ASSERT_* returns from the function it stands in, which is why this one returns nothing. The file
// is flushed and closed when it goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

/// While it lives, no file of this process grows: every write fails as on a full disk.
class FullDisk
{
public:
    // The signal is ignored before the limit drops: by default SIGXFSZ ends the process, while
    // ignored it lets the write fail with an error.
    FullDisk()
        : m_previousSignal(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit none = m_previous;
        // Only the soft limit is lowered. A process without privileges could not raise the hard
        // one again.
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk()
    {
        // Undone in reverse order, so the signal stays ignored for as long as the limit holds.
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousSignal);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousSignal)(int);
};

TEST(CopyingAFileWhole, AFullDiskLeavesTheTargetAsItWas)
{
    const QString folder = temporaryPath("copies");
    QDir().mkpath(folder);
    const QString source = folder + "/source.txt";
    const QString target = folder + "/target.txt";
    writeFile(source, "the new version");
    writeFile(target, "the old version");

    {
        const FullDisk full;
        // copyWhole() returns the error as text; an empty string means success.
        EXPECT_THAT(qor::cloud::copyWhole(source, target).toStdString(), testing::Not(testing::IsEmpty()));
    }
    EXPECT_EQ(readWholeFile(target), "the old version");
    // Hidden files are listed too, so a partial copy under a dotted name would show up.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{"source.txt", "target.txt"}));

    EXPECT_EQ(qor::cloud::copyWhole(source, target), QString());
    EXPECT_EQ(readWholeFile(target), "the new version");
}

} // namespace
