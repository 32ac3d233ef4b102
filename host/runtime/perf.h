#pragma once

#include <QString>

/// Performance markers: while the tool is on ("perf/enabled" of the configuration, read once), each begin and end
/// is written to `<home>/logs/perf.log`, the end with the time since its begin on the same thread.
namespace PerfProxy {

/// Converts to whether the performance tool is on: `if (PerfProxy::g_perfToolEnabled)`.
struct KPerfToolSwitch
{
    operator bool() const;
};
inline constexpr KPerfToolSwitch g_perfToolEnabled{};

/// A named place that markers are made for; make it once, in a function-local static.
class KEnvState
{
public:
    explicit KEnvState(QString name);
    const QString& name() const { return m_name; }

private:
    QString m_name;
};

/// Opens a marker of `env` on this thread; markers nest.
void PerfLogBegin(const KEnvState& env, const QString& detail = {});
/// Closes the innermost open marker of `env` on this thread; nothing when none is open.
void PerfLogEnd(const KEnvState& env);

/// Brackets a scope with a marker when the tool is on.
class KPerfScope
{
public:
    explicit KPerfScope(const KEnvState& env, const QString& detail = {});
    ~KPerfScope();
    KPerfScope(const KPerfScope&) = delete;
    KPerfScope& operator=(const KPerfScope&) = delete;

private:
    const KEnvState* m_env = nullptr;
};

} // namespace PerfProxy
