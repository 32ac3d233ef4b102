#include "runtime/config.h"
#include "runtime/dirs.h"
#include "runtime/line_file.h"
#include "runtime/perf.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(PerformanceMarkers, AreWrittenInPairsWhileTheToolIsOn)
{
    plx::config::setValue("perf/enabled", true);
    static const PerfProxy::KEnvState outer("outer");
    static const PerfProxy::KEnvState inner("inner");
    {
        const PerfProxy::KPerfScope scope(outer, "detail");
        PerfProxy::PerfLogBegin(inner);
        PerfProxy::PerfLogEnd(inner);
        PerfProxy::PerfLogEnd(inner); // Nothing is open any more.
    }
    plx::KLineFile::underHome("logs/perf.log").flush();

    QFile file(plx::dirs::dedivoHome() + "/logs/perf.log");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].endsWith("begin outer detail"));
    EXPECT_TRUE(lines[1].endsWith("begin inner"));
    EXPECT_TRUE(lines[2].contains("end inner ") && lines[2].endsWith(" ms"));
    EXPECT_TRUE(lines[3].contains("end outer "));
}

TEST(PerformanceMarkers, AreSilentWhileTheToolIsOff)
{
    static const PerfProxy::KEnvState env("quiet");
    {
        const PerfProxy::KPerfScope scope(env);
    }
    EXPECT_FALSE(PerfProxy::g_perfToolEnabled);
    EXPECT_FALSE(QFile::exists(plx::dirs::dedivoHome() + "/logs/perf.log"));
}
