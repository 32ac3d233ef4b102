#include "uikit/process_launcher.h"

#include "runtime/detached_process.h"
#include "uikit/logger.h"

#include <QProcess>

namespace {

constexpr auto kLog = L"KProcessLauncher";

} // namespace

KProcessLauncher::KProcessLauncher(QStringList arguments, QString program, bool detached)
    : m_arguments(std::move(arguments))
    , m_program(std::move(program))
    , m_detached(detached)
{
}

void KProcessLauncher::run()
{
    if (m_program.isEmpty()) {
        KxLoggerLite::writeWarning(kLog, L"no program to start");
        return;
    }
    if (m_detached) {
        plx::process::KDetachedProgram detached;
        detached.program = m_program;
        detached.arguments = m_arguments;
        m_started = plx::process::startDetached(detached);
    } else {
        QProcess process;
        process.start(m_program, m_arguments);
        m_started = process.waitForStarted() && process.waitForFinished(-1);
    }
    const QString line = QStringLiteral("%1 %2: %3")
                             .arg(m_program, m_arguments.join(QLatin1Char(' ')),
                                  m_started ? QStringLiteral("started") : QStringLiteral("failed"));
    KxLoggerLite::writeInfo(kLog, line.toStdWString());
}
