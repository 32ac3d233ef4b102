/*
 * Checks how KVelkaInstallPaths finds the launcher, a program's version and the configuration
 * values, by preparing real inputs and asking its static functions. The launcher names are stored
 * through native settings at user or machine scope, and the versions are written to files under a
 * temporary path. Each test writes its input first and then reads, often overwriting it to try the
 * next case.
 */
#include "crossterminaljsapipanel/install_paths.h"

#include "uikit/core_application.h"

#include "host/uikit/with_application.h"
#include "support/printers.h"
#include "support/temporary_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

using InstallPaths = WithApplication<KCoreApplication>;

void writeRegistry(QSettings::Scope scope, const QString& key, const QVariant& value)
{
    // The settings object is a temporary: its destructor at the end of the statement writes the
    // value out, so the next read through another object finds it. Slashes in the key separate
    // groups.
    QSettings(QSettings::NativeFormat, scope, "Corvane", "Dedivo").setValue(key, value);
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // A failed assertion leaves only this helper, not the test that called it. Opening for writing
    // alone truncates, so a second call for the same path replaces the content.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

TEST_F(InstallPaths, TheProgramsFolderOfTheSuiteHoldsTheLauncherQor)
{
    const QString programs = QCoreApplication::applicationDirPath();
    EXPECT_EQ(KVelkaInstallPaths::installDir(), programs);
    EXPECT_EQ(KVelkaInstallPaths::launcherName(), "qor");
    EXPECT_EQ(KVelkaInstallPaths::launcherPath(), programs + "/qor");
    EXPECT_TRUE(QFileInfo(KVelkaInstallPaths::launcherPath()).isExecutable());
}

TEST_F(InstallPaths, TheLauncherNameComesFromTheUsersValueFirstThenTheMachinesAndNeverEmpty)
{
    writeRegistry(QSettings::SystemScope, "1.0/Common/hostprocname", "qor-machine");
    EXPECT_EQ(KVelkaInstallPaths::launcherName(), "qor-machine");
    writeRegistry(QSettings::UserScope, "1.0/Common/hostprocname", "qor-user");
    EXPECT_EQ(KVelkaInstallPaths::launcherName(), "qor-user");
    // The same value read in the opposite order: the user's "qor-user" is still set, yet the
    // machine's wins. The backslashed path names the group that was written with slashes above.
    EXPECT_EQ(KVelkaInstallPaths::readRegStringMachineFirst("Corvane\\Dedivo\\1.0\\Common", "hostprocname"),
              "qor-machine");

    // Only text counts, as in the registry; an empty name is the default one.
    writeRegistry(QSettings::UserScope, "1.0/Common/hostprocname", 7);
    writeRegistry(QSettings::SystemScope, "1.0/Common/hostprocname", "");
    EXPECT_EQ(KVelkaInstallPaths::launcherName(), "qor");
}

TEST_F(InstallPaths, AFilesVersionIsReadFromTheVersionFileBesideIt)
{
    const QString program = temporaryPath("vnolaunch");
    writeFile(program, "#!/bin/sh\n");
    EXPECT_EQ(KVelkaInstallPaths::fileVersion(program), "") << "no version file";
    writeFile(program + ".version", "1.2.3.4\n");
    EXPECT_EQ(KVelkaInstallPaths::fileVersion(program), "1.2.3.4");
    // Three parts instead of four count as no version, so the answer is empty rather than "1.2.3".
    writeFile(program + ".version", "1.2.3\n");
    EXPECT_EQ(KVelkaInstallPaths::fileVersion(program), "");
    writeFile(program + ".version", "1.2.3.4/../../x\n");
    EXPECT_EQ(KVelkaInstallPaths::fileVersion(program), "") << "a version is never a path";
}

TEST_F(InstallPaths, WithoutTheConfigurationCentreItsSwitchesAreOffAndItsTextsAbsent)
{
    bool ok = false;
    EXPECT_TRUE(KVelkaInstallPaths::configCenterBoolValue("LanchNameFormHKLM", "support", &ok));
    EXPECT_FALSE(ok) << "left alone, so a caller that starts with false takes the switch as off";
    // Starting from true shows that the call itself writes false.
    ok = true;
    EXPECT_EQ(KVelkaInstallPaths::configCenterValue("LauncherName", "value", &ok), "");
    EXPECT_FALSE(ok);
}
