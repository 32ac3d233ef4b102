/*
 * Decides whether a path may go to the system's default handler, and refuses when a check fails or
 * cannot be made. The path is first reduced to a local one and its links are resolved; then the
 * permissions, the names and at last the content are checked, so that a file is opened only when
 * nothing cheaper has ruled it out.
 */
#include "runtime/safety.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

namespace {

// The kinds of file that the system's default handler would run or install rather than show. Scripts of every
// language derive from the first.
constexpr const char* kRunnableTypes[] = {
    "application/x-executable",
    "application/x-sharedlib",
    "application/x-desktop",
    "application/x-shellscript",
    "application/x-ms-dos-executable",
    "application/x-msi",
    "application/x-java-archive",
    "application/vnd.flatpak",
    "application/vnd.flatpak.ref",
    "application/vnd.flatpak.repo",
    "application/x-shar",
};

// Windows programs and scripts, which an emulator registered as their handler would run.
constexpr const char* kRunnableSuffixes[] = {"bat", "cmd", "com", "exe", "ps1", "scr", "vbs", "wsf"};

constexpr QFile::Permissions kExecutable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther | QFile::ExeUser;
constexpr auto kScriptMark = "#!";

QString localPath(const QString& path)
{
    if (path.startsWith("file:", Qt::CaseInsensitive)) {
        const QUrl url(path);
        return url.isLocalFile() ? url.toLocalFile() : QString();
    }
    // Text with another scheme becomes an empty path, which the caller refuses.
    return path.contains("://") ? QString() : path;
}

bool isRunnableType(const QMimeType& type)
{
    for (const char* runnable : kRunnableTypes) {
        if (type.inherits(runnable))
            return true;
    }
    return false;
}

bool isRunnableByName(const QFileInfo& file)
{
    const QString suffix = file.suffix().toLower();
    for (const char* runnable : kRunnableSuffixes) {
        if (suffix == runnable)
            return true;
    }
    const QMimeDatabase types;
    for (const QMimeType& type : types.mimeTypesForFileName(file.fileName())) {
        if (isRunnableType(type))
            return true;
    }
    return false;
}

bool isRunnableByContent(const QFileInfo& file)
{
    QFile content(file.filePath());
    // A file that cannot be read counts as runnable, since nothing is known of its content.
    if (!content.open(QIODevice::ReadOnly))
        return true;
    if (content.peek(2) == kScriptMark)
        return true;
    return isRunnableType(QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchContent));
}

} // namespace

namespace plx::safety {

bool KProcess::checkLocalFileSafe(const QString& path)
{
    const QString local = localPath(path);
    if (local.isEmpty())
        return false;
    // The target decides, whatever links lead to it.
    const QFileInfo file(QFileInfo(local).canonicalFilePath());
    // The canonical path is empty for a missing file or a dangling link.
    if (file.filePath().isEmpty() || !file.isFile())
        return false;
    if (file.permissions() & kExecutable)
        return false;
    // Both names count: a link "notes.txt" to "setup.exe" is refused for its target, a link
    // "setup.exe" to "notes.txt" for its own name.
    return !isRunnableByName(QFileInfo(local)) && !isRunnableByName(file) && !isRunnableByContent(file);
}

} // namespace plx::safety
