#pragma once

#include <QList>
#include <QPointer>
#include <QSet>
#include <QVariantMap>
#include <QWidget>

#include <utility>

class KVelkaMainWindow;
class KVelkaTab;
class QTabBar;
class QToolButton;

/// The tabs of one main window, with the corner button "CrossTerminalBtn" that opens the work-area panel.
class KVelkaTabBar : public QWidget
{
    Q_OBJECT
public:
    enum Option {
        /// A window whose last tab goes shows the start page.
        StartPageWhenEmpty = 0x1,
    };

    explicit KVelkaTabBar(KVelkaMainWindow* window);
    ~KVelkaTabBar() override;

    KVelkaMainWindow* mainWindow() const;

    int count() const;
    KVelkaTab* tabAt(int index) const;
    /// -1 for a tab of another bar.
    int indexOf(const KVelkaTab* tab) const;
    QList<KVelkaTab*> tabs() const;
    KVelkaTab* currentTab() const;
    int currentIndex() const;

    /// Moves a tab; `to` -1 is the end. A locked tab stays among the locked ones, an unlocked one after them.
    void moveTab(int from, int to);
    /// Where a tab that is locked goes: after the last locked tab.
    int lockedTabPosition() const;
    /// The first index that documents are ordered from: after the start page.
    int orderBasePosition() const;
    /// Makes another tab current, when `tab` is the current one: its right neighbour, else its left one.
    void leaveTab(KVelkaTab* tab);

    int options() const;
    void setOptions(int options);

    QToolButton* crossTerminalButton() const;
    /// Asks for the cross-terminal panel as the corner button does; `source` names who asked.
    void openCrossTerminalPanel(const QString& source, const QVariantMap& extra = {});
    /// Asks the cloud service to show its send-to-my-device panel for a file, below the cross-terminal button;
    /// `source` names who shares the file.
    virtual void showSendMyDevicePanel(const QString& source, const QString& fileId, const QString& fileName,
                                       const QString& filePath, const QString& fileSize);

signals:
    void currentTabChanged(KVelkaTab* tab);
    /// Before another tab becomes current; `tab` is the one about to become current, `currentTab` still the one
    /// being left.
    void tabBeforeActive(KVelkaTab* tab);
    void tabMoveFinished(KVelkaTab* tab);
    void tabLockChanged(KVelkaTab* tab, bool locked);
    void crossTerminalPanelRequested(const QString& source, const QVariantMap& extra);
    void tabMenuRequested(KVelkaTab* tab, const QPoint& globalPos);

private:
    friend class KVelkaTab;
    friend class KVelkaSubPage;
    friend class KVelkaCentralArea;
    class Bar;

    void insertTab(int index, KVelkaTab* tab);
    void removeTab(KVelkaTab* tab);
    void setCurrent(KVelkaTab* tab);
    void refresh(KVelkaTab* tab);
    void refreshAt(int index, KVelkaTab* tab);
    void lockChanged(KVelkaTab* tab);
    void onBarMoved(int from, int to);
    /// Moves a tab in the strip and in the list alike.
    void shiftTab(int from, int to);
    void onBarCurrentChanged(int index);
    /// Before the strip changes: a strip on screen lays out all its tabs at each change, so it is hidden until the
    /// event loop turns and lays them out once. The show is posted before anything the hiding posts.
    void beginChange();
    /// The close button stands on the current tab, unless that one is locked; it moves there when the strip shows.
    void placeCloseButton();
    void showCloseButton();
    KVelkaTab* closeButtonWanted() const;
    /// Tabs stand in groups: the start page, then locked tabs, then the others.
    int group(const KVelkaTab* tab) const;
    /// The first and last index that a tab of `group` may take.
    std::pair<int, int> groupRange(int group) const;

    QPointer<KVelkaMainWindow> m_window;
    Bar* m_bar;
    QToolButton* m_crossTerminalButton;
    QToolButton* m_closeButton;
    QPointer<KVelkaTab> m_closeButtonTab;
    QList<KVelkaTab*> m_tabs;
    /// The tabs of `m_tabs`, to tell at once whether a tab is among them.
    QSet<const KVelkaTab*> m_members;
    /// How many tabs each group holds; the tabs stand sorted by group.
    int m_groupSizes[3] = {0, 0, 0};
    QPointer<KVelkaTab> m_current;
    int m_options = StartPageWhenEmpty;
    bool m_syncing = false;
    bool m_hiddenForChange = false;
};
