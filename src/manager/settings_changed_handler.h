#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class KVelkaMainWindow;
class KVelkaWorkAreaSettingsWrapper;

/// Carries out a change of the settings user: closes every main window but the current one, lets a close handler
/// close the current window's pages, has the manager drop its areas, reopens the settings for the new user and
/// restores the work areas into the window that stayed.
class KVelkaWorkAreaSettingsChangedHandler : public QObject
{
    Q_OBJECT
public:
    explicit KVelkaWorkAreaSettingsChangedHandler(KVelkaWorkAreaSettingsWrapper* wrapper, QObject* parent = nullptr);

    bool isSettingsChanging() const;

    bool event(QEvent* event) override;

public slots:
    void onSettingsAboutChanged();
    void onSettingsChangeded();
    void onMainWindowDestroy(QObject* window);
    void onCloseHandlerFinished(bool aborted);

private:
    void onAllMainWindowCloseFinish();
    /// Keeps a window whose close was refused: its user chose to keep a document that could not be put aside.
    void keepRefusedWindow(KVelkaMainWindow* window);

    QPointer<KVelkaWorkAreaSettingsWrapper> m_settingsWrapper;
    QList<QObject*> m_closingMainWindows;
    bool m_settingsChanging = false;
    bool m_waitCloseHandler = false;
    QPointer<KVelkaMainWindow> m_currentMainWindow;
};
