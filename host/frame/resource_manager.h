#pragma once

#include <QObject>

class KThreadTaskPoster;

/// The frame's shared means of work: the task poster on which file work of the frame and its add-ons runs off the
/// GUI thread. Deleting it lets the tasks still queued run, then stops the poster's worker.
class KVelkaResourceManager : public QObject
{
    Q_OBJECT
public:
    explicit KVelkaResourceManager(QObject* parent = nullptr);

    KThreadTaskPoster* taskPoster() const;

private:
    KThreadTaskPoster* m_taskPoster;
};
