#pragma once

#include <QByteArray>
#include <QString>

/// A file in "files" of the temporary home holding `bytes`, made now with its folders; its absolute path. A file
/// that cannot be written fails the test.
QString writeTemporaryFile(const QString& name, const QByteArray& bytes);

/// The whole of the file at `path`; empty when there is none or it cannot be read.
QByteArray readWholeFile(const QString& path);
