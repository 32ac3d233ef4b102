#include "uikit/dc_info.h"

#include "cloud/wire/device_identity.h"
#include "runtime/line_file.h"
#include "uikit/core_application.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

plx::KLineFile& eventFile()
{
    static plx::KLineFile& file = plx::KLineFile::underHome("telemetry/events.log");
    return file;
}

/// `text` as a JSON string, escaped as Qt's writer does: half of a surrogate pair on its own as "\u" and its code.
void appendJsonString(QByteArray& out, const QString& text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    auto appendEscaped = [&out](char16_t unit) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4)
            out += kHex[(unit >> shift) & 0xf];
    };
    out += '"';
    const QChar* const end = text.constData() + text.size();
    for (const QChar* at = text.constData(); at != end; ++at) {
        const char16_t unit = at->unicode();
        switch (unit) {
        case u'"':
            out += "\\\"";
            continue;
        case u'\\':
            out += "\\\\";
            continue;
        case u'\b':
            out += "\\b";
            continue;
        case u'\f':
            out += "\\f";
            continue;
        case u'\n':
            out += "\\n";
            continue;
        case u'\r':
            out += "\\r";
            continue;
        case u'\t':
            out += "\\t";
            continue;
        default:
            break;
        }
        // Control characters and lone surrogates are escaped; everything else goes as UTF-8.
        const bool pairs = QChar::isHighSurrogate(unit) && at + 1 != end && at[1].isLowSurrogate();
        if (unit < 0x20 || (QChar::isSurrogate(unit) && !pairs)) {
            appendEscaped(unit);
        } else if (unit < 0x80) {
            out += char(unit);
        } else if (pairs) {
            out += QString(at, 2).toUtf8();
            ++at;
        } else {
            out += QString(at, 1).toUtf8();
        }
    }
    out += '"';
}

/// The compact JSON of an event, keys in order as Qt's writer puts them. Written here, as one is recorded for each
/// document that opens, at a fraction of what a JSON document costs.
template<typename Values>
QByteArray eventLine(const QString& name, const Values& values, int category, int priority)
{
    QList<QString> keys = values.keys();
    std::sort(keys.begin(), keys.end());
    QByteArray line;
    line += "{\"category\":" + QByteArray::number(category) + ",\"name\":";
    appendJsonString(line, name);
    line +=
        ",\"priority\":" + QByteArray::number(priority) + ",\"time\":\"" + plx::localTimeStamp() + "\",\"values\":{";
    for (const QString& key : keys) {
        if (line.back() != '{')
            line += ',';
        appendJsonString(line, key);
        line += ':';
        appendJsonString(line, values.value(key));
    }
    line += "}}";
    return line;
}

template<typename Values>
void record(const QString& name, const Values& values, int category, int priority, double probability, bool immediate)
{
    if (probability < 1.0 && QRandomGenerator::global()->generateDouble() >= probability)
        return;
    eventFile().append(eventLine(name, values, category, priority));
    if (immediate)
        eventFile().flush();
}

} // namespace

KDcInfoC::KDcInfoC(QObject* parent)
    : QObject(parent)
{
}

KDcInfoC::~KDcInfoC() = default;

KDcInfoC* KDcInfoC::instance()
{
    const KCoreApplication* application = KCoreApplication::instance();
    return application ? application->getDcInfo() : nullptr;
}

void KDcInfoC::postGeneralEvent(const QString& name, const QHash<QString, QString>& values, int category, int priority,
                                double probability, bool immediate)
{
    record(name, values, category, priority, probability, immediate);
}

void KDcInfoC::postGeneralEvent(const QString& name, const QMap<QString, QString>& values, int category, int priority,
                                double probability, bool immediate)
{
    record(name, values, category, priority, probability, immediate);
}

QString KDcInfoCDetail::getHdid3()
{
    return KCloudDevice::id();
}
