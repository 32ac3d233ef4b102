#pragma once

#include <QString>

/// The suite's knowledge of file suffixes: which documents it opens and with which of its applications.
class KFileFilter
{
public:
    /// The one filter of the process; never null.
    static KFileFilter* instance();

    /// The application of a suffix (compared without regard to case, without the dot): "qor", "vek", "dax", "pdf"
    /// or "ofd"; empty for a suffix that the suite does not open.
    QString getAppTypeFromExt(const QString& suffix) const;
    bool isSupportExt(const QString& suffix) const;
};
