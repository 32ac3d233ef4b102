#include "platform/mount_table.h"
#include "platform/paths.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(SamePath, FoldsCaseAndSlashesOnlyForPathsFromOtherSystems)
{
    struct Case
    {
        const char* first;
        const char* second;
        bool same;
    };
    const Case cases[] = {
        {"", "", true},
        {"/home/u/A.txt", "/home/u/A.txt", true},
        {"/home/u/A.txt", "/home/u/a.txt", false},
        {"/home/u/a.txt", "\\home\\u\\a.txt", false},
        {"C:\\Docs\\Report.qor", "c:/docs/report.QOR", true},
        {"\\\\Server\\Share\\a.vek", "//server/share/A.vek", true},
        {"C:\\a.txt", "D:\\a.txt", false},
        {"C:/a.txt", "/C:/a.txt", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSamePath(c.first, c.second), c.same) << c.first << " / " << c.second;
}

TEST(RemotePath, KnowsSharesAddressesAndForeignDrivesByTheirText)
{
    struct Case
    {
        const char* path;
        bool remote;
    };
    const Case cases[] = {
        {"", false},
        {"/", false},
        {"a", false},
        {"relative/doc.qor", false},
        {"\\\\server\\share\\doc.qor", true},
        {"//server/share/doc.qor", true},
        {"HTTP://example.org/doc", true},
        {"https:doc", true},
        {"D:\\doc.qor", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isRemotePath(c.path), c.remote) << c.path;
}

TEST(RemotePath, LocalFilesOfThisMachineAreNotRemote)
{
    EXPECT_FALSE(isRemotePath(QDir::homePath() + "/doc.qor"));
    EXPECT_FALSE(isRemotePath(QDir::homePath() + "/no/such/folder/doc.qor"));
}

TEST(MountTable, FindsTheFileSystemByTheLongestMountPointThatHoldsThePath)
{
    const auto mounts = MountTable::parse("overlay / overlay rw 0 0\n"
                                          "srv:/export /mnt/share nfs4 rw 0 0\n"
                                          "/dev/sr0 /media/My\\040Disc iso9660 ro 0 0\n"
                                          "tmpfs /mnt/share/cache tmpfs rw 0 0\n"
                                          "/dev/sdb1 /mnt/usb vfat rw 0 0\n"
                                          "srv:/other /mnt/usb cifs rw 0 0\n");
    struct Case
    {
        const char* path;
        const char* type;
    };
    const Case cases[] = {
        {"/home/u/a.qor", "overlay"},     {"/mnt/share", "nfs4"},          {"/mnt/share/a.qor", "nfs4"},
        {"/mnt/shared/a.qor", "overlay"}, {"/mnt/share/cache/a", "tmpfs"}, {"/media/My Disc/a.pdf", "iso9660"},
        {"/mnt/usb/a.qor", "cifs"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MountTable::typeOfPath(mounts, c.path), c.type) << c.path;

    EXPECT_TRUE(MountTable::isRemoteOrOpticalType("nfs4"));
    EXPECT_TRUE(MountTable::isRemoteOrOpticalType("fuse.sshfs"));
    EXPECT_TRUE(MountTable::isRemoteOrOpticalType("udf"));
    EXPECT_FALSE(MountTable::isRemoteOrOpticalType("ext4"));
    EXPECT_FALSE(MountTable::isRemoteOrOpticalType("overlay"));
}
