#pragma once

#include <QString>

/// The folder of the cloud service: its socket, its lock and its records lie there. Only the user may enter it,
/// since whoever can open the socket can speak for the user's devices.
class KCloudFolder
{
public:
    /// `$XDG_RUNTIME_DIR/qor-cloud`, or `/tmp/qor-cloud-<uid>` without a runtime folder.
    static QString defaultPath();

    /// The folder that this process uses: the one given to `setCurrent`, else the default. Any thread may ask.
    static QString current();
    /// Call it before anything joins the service, as the shell does for `--cloud`.
    static void setCurrent(const QString& path);

    /// The service's socket in `folder`.
    static QString socketPath(const QString& folder);

    /// Makes `folder` (and its parents) when it is missing and checks that it is a real folder of this user that
    /// nobody else may enter; a folder of ours with wider rights is narrowed. False with a reason otherwise.
    static bool prepare(const QString& folder, QString* error);
};
