#include "runtime/dirs.h"

#include "support/temporary_home.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(Home, IsTheDataFolderUnlessTheShellSetsOne)
{
    EXPECT_EQ(plx::dirs::dedivoHome(), temporaryPath("data/kvelka"));

    plx::dirs::setDedivoHome(temporaryPath("elsewhere/"));
    EXPECT_EQ(plx::dirs::dedivoHome(), temporaryPath("elsewhere"));
}

TEST(Folders, ResourcesLieBesideTheLibraries)
{
    EXPECT_EQ(plx::dirs::resources(), plx::dirs::frameworks("resources"));
    EXPECT_EQ(plx::dirs::resources("kvelkaworkarea"), plx::dirs::frameworks("resources/kvelkaworkarea"));
    EXPECT_TRUE(QDir(plx::dirs::resources()).exists());

    // This program lies beside the libraries, and may have left the folder that it was started in.
    QDir::setCurrent(QDir::rootPath());
    static const int insideThisProgram = 0;
    EXPECT_EQ(plx::dirs::resources("plugin", &insideThisProgram), plx::dirs::frameworks("resources/plugin"));
    EXPECT_TRUE(QFileInfo::exists(plx::dirs::frameworks("libplx.so")));
}

TEST(HomePath, EveryPathComesBackAsItWas)
{
    const QString home = QDir::homePath();
    const QStringList paths{
        home + "/docs/a.txt",
        home,
        home + "/",
        home + "x/a.txt",
        "/etc/hosts",
        "",
        "relative/a.txt",
        "~",
        "~/a",
        "~~",
        "~x",
        "%HOME%/a",
    };
    for (const QString& path : paths)
        EXPECT_EQ(plx::path::fromNSHomePath(plx::path::toNSHomePath(path)), path) << path.toStdString();
}

TEST(HomePath, APathBelowTheHomeIsStoredWithoutIt)
{
    const QString stored = plx::path::toNSHomePath(QDir::homePath() + "/docs/a.txt");
    EXPECT_FALSE(stored.contains(QDir::homePath()));
    EXPECT_EQ(plx::path::toNSHomePath(QDir::homePath() + "x/a.txt"), QDir::homePath() + "x/a.txt");
}

TEST(HomePath, FollowsAHomeThatChangesWhileRunning)
{
    const QByteArray before = qgetenv("HOME");
    const QString other = temporaryPath("other-home");
    EXPECT_EQ(plx::path::toNSHomePath(QDir::homePath() + "/a.txt"), "~/a.txt");

    qputenv("HOME", QFile::encodeName(other + "/"));
    EXPECT_EQ(plx::path::toNSHomePath(other + "/a.txt"), "~/a.txt");
    EXPECT_EQ(plx::path::fromNSHomePath("~/a.txt"), other + "/a.txt");
    qunsetenv("HOME");
    EXPECT_EQ(plx::path::fromNSHomePath("~/a.txt"), QDir::homePath() + "/a.txt") << "the root stands for no home";

    qputenv("HOME", before);
    EXPECT_EQ(plx::path::fromNSHomePath("~/a.txt"), QDir::homePath() + "/a.txt");
}
