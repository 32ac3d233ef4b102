#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class KVelkaMainWindow;
class KVelkaWorkArea;

/// The work areas of one main window, one of them current and shown. It owns none of them; the manager keeps one
/// container per window in the window's property "WorkAreasPointer".
class KVelkaWorkAreas : public QObject
{
    Q_OBJECT
public:
    explicit KVelkaWorkAreas(QObject* parent = nullptr);

    /// Binds the area to this container's window and holds it under its id.
    void addWorkArea(KVelkaWorkArea* area);
    /// Unbinds and hides the area; a current area leaves the container without a current one.
    void removeWorkArea(KVelkaWorkArea* area);
    /// Makes a held area current; with `notify` it is shown and the others hidden.
    void setCurrentWorkArea(KVelkaWorkArea* area, bool force, bool notify);
    KVelkaWorkArea* getCurrentWorkArea() const;
    KVelkaMainWindow* getMainWindow() const;
    void setMainWindow(KVelkaMainWindow* window);
    QList<KVelkaWorkArea*> getWorkAreaList() const;
    bool hasWorkArea(KVelkaWorkArea* area) const;
    /// Sets the area's visible flag without showing or hiding anything.
    void updateWorkAreaVisible(KVelkaWorkArea* area, bool visible);

signals:
    void currentWorkAreaChanged(KVelkaWorkArea* area);

private slots:
    void onCurrentWorkAreaChanged(KVelkaWorkArea* area);

private:
    QHash<QString, QPointer<KVelkaWorkArea>> m_workAreas;
    QPointer<KVelkaMainWindow> m_mainWindow;
    QPointer<KVelkaWorkArea> m_currentWorkArea;
};
