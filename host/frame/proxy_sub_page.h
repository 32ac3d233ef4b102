#pragma once

#include "frame/sub_page.h"

class KVelkaStartPageView;

/// The start page of a window: new and open, the documents of the last session when they can be reopened, and a
/// line that says when the work-area library is missing.
class KVelkaProxySubPage : public KVelkaSubPage
{
    Q_OBJECT
public:
    explicit KVelkaProxySubPage(KVelkaPage* page);

    /// Off: the page stops following the state it shows, so that a burst of changes does not redraw it each time;
    /// on again, it catches up at once.
    void setEnablePolish(bool enable);

    /// Refreshes the lines that depend on the add-on and the last session.
    void polish();

protected:
    QWidget* createWidget() override;

private:
    void onCommand(const QString& command);

    QPointer<KVelkaStartPageView> m_view;
    /// The folder of another device that a command asked to show.
    QString m_devicesFolder;
    bool m_polishEnabled = true;
    bool m_polishPending = false;
};
