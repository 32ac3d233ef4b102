#pragma once

#include <QString>

/// What the frame knows of a document that it shows from a backup copy.
class KBackupCenterHelper
{
public:
    struct BKFileInfo_tag
    {
        /// The backed-up document's own path; empty when the document is no backup copy.
        QString path;
        /// That document's suffix, without the dot.
        QString suffix;
    };
};
