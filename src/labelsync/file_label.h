#pragma once

#include <QMetaType>
#include <QString>

/// The label of one document open in this process, as the user's other devices see it. Built fresh for each label
/// command; nothing keeps a table of them.
struct KFileLabel
{
    /// 1 a local file, 2 a cloud file, 3 a web document; 0 in the labels of "close" and "title".
    double type = 0;
    /// The cloud file id; for a web document the id that its page reports. Empty for a local file.
    QString fileId;
    /// The page's uuid: format word, process id and sub-page address.
    QString uuid;
    QString name;
    /// The format word: "writer", "vek", "ppt", "pdf", "ofd", "web" or a web document's own.
    QString format;
};

Q_DECLARE_METATYPE(KFileLabel)
