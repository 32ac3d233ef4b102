/*
 * Checks how the home folder is prepared: made together with its missing parents, open to its
 * owner alone, and refused with a reason that names the path when it cannot be a folder.
 */
#include "shell/home.h"
#include "support/temporary_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gmock/gmock.h>

using testing::HasSubstr;

namespace {

TEST(QorHome, MissingHomeIsMadePrivate)
{
    const QString home = temporaryPath("a/b/home");
    QString error;
    ASSERT_TRUE(prepareHome(home, &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(home).isDir());
    // Qt reports the rights of the current user in the bits 0x0700, beside those of the owner in
    // 0x7000. The mask leaves the former out and keeps group and others, so any right of theirs
    // fails the comparison.
    EXPECT_EQ(QFile::permissions(home) & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

    EXPECT_TRUE(prepareHome(home, &error)) << "an existing home serves again";
}

TEST(QorHome, HomeThatCannotHoldFilesIsRefused)
{
    QFile file(temporaryPath("plain-file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // Neither case depends on permissions, so both fail for root too.
    const std::vector<std::pair<QString, const char*>> cases = {
        {file.fileName(), "is not a folder"},
        {file.fileName() + "/home", "Cannot make the home folder"},
    };
    for (const auto& [home, reason] : cases) {
        QString error;
        EXPECT_FALSE(prepareHome(home, &error));
        EXPECT_THAT(error.toStdString(), HasSubstr(reason));
        EXPECT_THAT(error.toStdString(), HasSubstr(home.toStdString()));
    }
}

} // namespace
