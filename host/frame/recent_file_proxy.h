#pragma once

#include <QObject>
#include <QStringList>

/// The files this process opened most recently, newest first. The application object's `recentFileProxy` gives it.
class KVelkaRecentFileProxy : public QObject
{
    Q_OBJECT

public:
    /// How many files the list keeps.
    static constexpr int kLongestList = 50;

    using QObject::QObject;

    QStringList recentFiles() const;
    /// Puts the file first; an empty path changes nothing.
    void addRecentFileRecord(const QString& path);
    /// Takes the file out of the list: a local file handed to the cloud is no recent local file any more. The path
    /// may use native separators.
    void removeRecord(const QString& path);

private:
    QStringList m_files;
};
