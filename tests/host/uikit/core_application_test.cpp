/*
 * Checks the application object and the services around it: settings and telemetry under the home,
 * published objects, plugins, cached files and feature bits. Tests with the fixture reach the
 * services through the application or through static functions, which must give the same objects.
 * Those for cache and features need no application. Telemetry is a file with one JSON object per
 * line, which the tests read back from disk.
 */
#include "uikit/core_application.h"

#include "runtime/config.h"
#include "runtime/dirs.h"
#include "runtime/line_file.h"
#include "uikit/account_sdk.h"
#include "uikit/cache_files.h"
#include "uikit/dc_info.h"
#include "uikit/plugin_manager.h"
#include "uikit/zaduvor.h"

#include "host/uikit/with_application.h"
#include "support/temporary_home.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

using CoreApplication = WithApplication<KCoreApplication>;

// Gives the events in the order of their lines, or none if the file cannot be opened.
QList<QJsonObject> recordedEvents()
{
    // Lines may still wait in memory, so they are flushed before the file is read.
    plx::KLineFile::underHome("telemetry/events.log").flush();
    QFile file(plx::dirs::dedivoHome() + "/telemetry/events.log");
    QList<QJsonObject> events;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n')) {
            // The line feed at the end leaves an empty piece after the split, which would
            // otherwise count as an event.
            if (!line.isEmpty())
                events << QJsonDocument::fromJson(line).object();
        }
    }
    return events;
}

} // namespace

TEST_F(CoreApplication, OwnsTheServicesOfTheKitAndKeepsItsSettingsUnderTheHome)
{
    EXPECT_EQ(KCoreApplication::instance(), &application);
    EXPECT_NE(application.getAccountSDK(), nullptr);
    EXPECT_NE(application.translator(), nullptr);
    EXPECT_NE(application.getCacheFileManager(), nullptr);
    EXPECT_EQ(KDcInfoC::instance(), application.getDcInfo());
    EXPECT_EQ(KPluginManager::getInstance(), application.getPluginMgr());
    EXPECT_EQ(QCoreApplication::applicationName(), KCoreApplication::productName());

    // QSettings gets nothing but names here, so the file lands under the home only if the
    // application has redirected the settings path. The temporary object writes its value when it
    // is destroyed at the end of the statement, in time for the check below.
    QSettings(QCoreApplication::organizationName(), KCoreApplication::productName()).setValue("registry", 1);
    EXPECT_TRUE(QFile::exists(plx::dirs::dedivoHome() + "/settings/Kvelka/Qor.conf"));
}

TEST_F(CoreApplication, TelemetryStaysInALocalFile)
{
    KDcInfoC* dcInfo = KDcInfoC::instance();
    dcInfo->postGeneralEvent("workspace_click", QHash<QString, QString>{{"value", "ui_right_corner_workspace_click"}},
                             0, 0, 1.0, true);
    dcInfo->postGeneralEvent("manurelay_loginshow", QMap<QString, QString>{{"source", "1"}, {"brand", "1"}});
    // The fifth argument decides: with 0.0 the event is not written, while the first event passes
    // 1.0. Hence three are posted and two recorded.
    dcInfo->postGeneralEvent("never", QMap<QString, QString>{}, 0, 0, 0.0);

    const QList<QJsonObject> events = recordedEvents();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0]["name"], "workspace_click");
    EXPECT_EQ(events[0]["values"].toObject()["value"], "ui_right_corner_workspace_click");
    EXPECT_EQ(events[1]["values"].toObject()["brand"], "1");
}

TEST_F(CoreApplication, TelemetryLinesAreTheCompactJsonOfTheirEvent)
{
    // Gathers what is hard to write as JSON: quotes, a backslash, control characters, a character
    // beyond 16 bits and two lone surrogates, a low one in the middle and a high one at the end.
    // The zero is added as a QChar, since a literal would end there.
    const QString awkward = QString("quote \" back \\ tab \t line \n bell \a nul ") + QChar(0)
                            + QString::fromUtf8(" é 文 😀 ") + QChar(0xdc00) + " end" + QChar(0xd800);
    KDcInfoC::instance()->postGeneralEvent(awkward, QHash<QString, QString>{{"z", awkward}, {"a", ""}, {"m", "1"}}, 3,
                                           7, 1.0, true);

    plx::KLineFile::underHome("telemetry/events.log").flush();
    QFile file(plx::dirs::dedivoHome() + "/telemetry/events.log");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Earlier events may stand in the same file, so the last line is taken. Without trimmed() the
    // closing line feed would make that last piece empty.
    const QByteArray line = file.readAll().trimmed().split('\n').last();
    QJsonParseError error{};
    const QJsonObject event = QJsonDocument::fromJson(line, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    // Qt reads the line and writes it again, and the bytes must be equal. As QJsonObject sorts its
    // keys, the line must have them sorted too, although the values come from a hash without an
    // order.
    EXPECT_EQ(QJsonDocument(event).toJson(QJsonDocument::Compact), line);
    EXPECT_EQ(event["name"].toString(), awkward);
    EXPECT_EQ(event["values"].toObject()["z"].toString(), awkward);
    EXPECT_EQ(event["category"].toInt(), 3);
    EXPECT_EQ(event["priority"].toInt(), 7);
    const QDateTime time = QDateTime::fromString(event["time"].toString(), Qt::ISODateWithMs);
    // A minute leaves room for a slow run, while a local time taken for one of another zone would
    // be off by much more.
    EXPECT_LE(qAbs(time.msecsTo(QDateTime::currentDateTime())), 60'000) << event["time"].toString().toStdString();
}

TEST_F(CoreApplication, PublishedObjectsReadAsAbsentOnceDeleted)
{
    auto* object = new QObject;
    KPluginManager::registerPluginInstanceObject("__KVelkaCrossTerminalPanelManager__", object);
    EXPECT_EQ(KPluginManager::getPluginInstanceObject("__KVelkaCrossTerminalPanelManager__"), object);

    delete object;
    // The lookup must notice the deletion by itself: nobody unregisters the object, and a kept raw
    // pointer would dangle.
    EXPECT_EQ(KPluginManager::getPluginInstanceObject("__KVelkaCrossTerminalPanelManager__"), nullptr);
}

TEST_F(CoreApplication, PluginsAreLibrariesOfTheFrameworksFolderOnly)
{
    KPluginManager* plugins = application.getPluginMgr();
    EXPECT_EQ(plugins->getPlugin("kquanbydraw"), nullptr);
    // A name with a path in it must not lead out of the folder, even though the plain name "plx"
    // is found below.
    EXPECT_EQ(plugins->getPlugin("../bin/libplx"), nullptr);

    KPlugin* plugin = plugins->getPlugin("plx");
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugins->getPlugin("plx"), plugin);
    EXPECT_TRUE(plugin->load());
}

TEST(CacheFiles, FollowTheFileOnDisk)
{
    KCacheFileManager cache;
    const QString path = temporaryPath("icons.data");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("first");
    file.close();
    EXPECT_EQ(cache.getFileCache(path), "first");

    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The new content also has another length, so the change can be told by size even if both
    // writes carry the same time stamp.
    file.write("second, longer");
    file.close();
    EXPECT_EQ(cache.getFileCache(path), "second, longer");
    EXPECT_EQ(cache.getFileCache(temporaryPath("missing")), "");
}

TEST(CacheFiles, AUserFolderNeverLeavesTheCache)
{
    const QString root = plx::dirs::dedivoHome() + "/cache/";
    EXPECT_EQ(KCachePathMaker::getUserCacheFileRootPath("1234"), root + "1234");
    // Dots and slashes are percent-encoded, which turns the whole id into a single folder name.
    // Encoding slashes alone would not do, since ".." has none and still names the parent.
    EXPECT_EQ(KCachePathMaker::getUserCacheFileRootPath("../../etc"), root + "%2E%2E%2F%2E%2E%2Fetc");
    EXPECT_EQ(KCachePathMaker::getUserCacheFileRootPath(".."), root + "%2E%2E");
    // An empty id gives an empty path and not the root that all users share, so a caller has to
    // check for it.
    EXPECT_EQ(KCachePathMaker::getUserCacheFileRootPath(""), "");
}

TEST(HostFeatures, AreTheBitsOfTheConfiguration)
{
    EXPECT_FALSE(zaduvor::isSupported(0x40000));

    plx::config::setValue("host/features", "0x40001");
    // The setting holds the bits 0x40000 and 0x1, and a mask is supported when all of its bits are
    // set. 0x40002 shares the high bit but lacks 0x2, so it is not.
    EXPECT_TRUE(zaduvor::isSupported(0x40000));
    EXPECT_TRUE(zaduvor::isSupported(0x40001));
    EXPECT_FALSE(zaduvor::isSupported(0x40002));
}
