#include "cloud/wire/file_names.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace qor::cloud {

namespace {

constexpr qint64 kCopyChunk = qint64{1024} * 1024;
constexpr int kLongestName = 200;

} // namespace

QString ownFileName(const QString& name, const QString& fallback)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    static const QRegularExpression controls(QStringLiteral("[\\x00-\\x1f\\x7f]"));
    QString last = name.section(separators, -1, -1, QString::SectionSkipEmpty);
    last.remove(controls);
    last = last.trimmed().left(kLongestName);
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String(".."))
        return fallback;
    return last;
}

QString copyWhole(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kCopyChunk);
        if (chunk.isEmpty() && in.error() != QFile::NoError)
            return in.errorString();
        if (out.write(chunk) != chunk.size())
            return out.errorString();
    }
    return out.flush() && out.commit() ? QString() : out.errorString();
}

} // namespace qor::cloud
