#pragma once

#include "frame/multi_control_bool.h"
#include "manager/work_area_browser.h"

#include <QElapsedTimer>
#include <QRect>
#include <QWidget>

class KVelkaMainWindow;
class KVelkaWorkArea;

/// The work-area popup of one main window: a frameless tool window below the window's corner button that shows
/// the work-area page. It is visible only while the manager wants it and the page has said that it is ready, and
/// closes on a press outside it, when its window changes state or stops being the current one, when the page asks
/// for it, or when the frame says so. It reports its openings, their length and whether the user did anything.
class KVelkaWorkAreaWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KVelkaWorkAreaWidget(KVelkaMainWindow* parent);
    ~KVelkaWorkAreaWidget() override;

    void beforeShow();
    /// The manager's wish.
    void setWorkAreaPopupVisible(bool visible);
    /// Closes without reporting the opening, and drops the manager's wish so that the page alone cannot show it
    /// again: for a popup that gives way to another one.
    void closeSilently();
    void refreshPage(const QString& workAreaId);
    void refreshDeviceTags(const QString& json);
    void setAnchorRect(const QRect& anchor);
    /// A mouse message of the process's hook; a button press outside the popup closes it once the hook has returned.
    void onHookMouseEvent(int code, quintptr message);
    KVelkaWorkAreaBrowser* browser() const { return m_browser; }

signals:
    void aboutToHide();

public slots:
    void closeWidget();
    void onWorkAreaDataChanged(KVelkaWorkArea* area);
    // Nothing connects these three: they are reached by name, with the "workarea" record of the settings user.
    void onPullClicked();
    void onPushClicked();
    void onResloveUseMeClicked();
    void onBrowserQueryClose();
    void onBrowserQuerySetVisible(bool visible);
    void onCurrentMainWindowChanged(KVelkaMainWindow* window);
    void onThumbnailChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    /// Sets one reason of the visibility and follows the combined value when that reason changed.
    void setVisibilityControl(int control, bool visible, const char* caller);

    KVelkaWorkAreaBrowser* m_browser = nullptr;
    KVelkaMultiControlBool m_visibility;
    QElapsedTimer m_openTimer;
    /// Whether this showing took a reference of the process's mouse hook, which its hiding gives back. The setting
    /// that keeps the hook away may change while the popup shows.
    bool m_holdsMouseHook = false;
};
