/*
 * Times named stretches of code and writes a begin and an end line for each to the performance
 * log. The open markers form a stack for each thread, so an end must run on the thread of its
 * begin, and the stack needs no lock. The scope class consults the switch, while the two free
 * functions write whatever it says.
 */
#include "runtime/perf.h"

#include "runtime/config.h"
#include "runtime/line_file.h"

#include <QElapsedTimer>

#include <vector>

namespace {

struct OpenMarker
{
    const PerfProxy::KEnvState* env;
    QElapsedTimer timer;
};

thread_local std::vector<OpenMarker> openMarkers;

void writeMarker(const QString& text)
{
    static plx::KLineFile& file = plx::KLineFile::underHome("logs/perf.log");
    file.appendStamped(text);
}

} // namespace

namespace PerfProxy {

KPerfToolSwitch::operator bool() const
{
    static const bool enabled = plx::config::value("perf/enabled", false).toBool();
    return enabled;
}

KEnvState::KEnvState(QString name)
    : m_name(std::move(name))
{
}

void PerfLogBegin(const KEnvState& env, const QString& detail)
{
    openMarkers.push_back({&env, {}});
    openMarkers.back().timer.start();
    writeMarker(detail.isEmpty() ? "begin " + env.name() : "begin " + env.name() + ' ' + detail);
}

void PerfLogEnd(const KEnvState& env)
{
    for (auto marker = openMarkers.rbegin(); marker != openMarkers.rend(); ++marker) {
        if (marker->env != &env)
            continue;
        const double milliseconds = marker->timer.nsecsElapsed() / 1e6;
        // The base of a reverse iterator lies one past its element, hence the step: with markers
        // [A, B] and B matched, this erases index 1.
        openMarkers.erase(std::next(marker).base());
        writeMarker(QStringLiteral("end %1 %2 ms").arg(env.name()).arg(milliseconds, 0, 'f', 3));
        return;
    }
}

KPerfScope::KPerfScope(const KEnvState& env, const QString& detail)
{
    if (!g_perfToolEnabled)
        return;
    m_env = &env;
    PerfLogBegin(env, detail);
}

KPerfScope::~KPerfScope()
{
    if (m_env)
        PerfLogEnd(*m_env);
}

} // namespace PerfProxy
