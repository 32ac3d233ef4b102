#pragma once

#include <QObject>
#include <QPointer>

class KVelkaSubPage;
class KVelkaTabBar;

/// Whether a tab is tied to something that must not change under it; while it is, the tab offers no actions that
/// would move it elsewhere. A tab is bound while the user drags it.
class KVelkaTabAssistant : public QObject
{
    Q_OBJECT
public:
    explicit KVelkaTabAssistant(QObject* parent);

    bool isBind() const;
    void setBind(bool bind);

private:
    bool m_bind = false;
};

/// One tab of a tab bar, standing for one sub-page.
class KVelkaTab : public QObject
{
    Q_OBJECT
public:
    KVelkaTab(KVelkaSubPage* subPage, KVelkaTabBar* tabBar);
    ~KVelkaTab() override;

    KVelkaSubPage* subPage() const;
    KVelkaTabBar* tabBar() const;
    KVelkaTabAssistant* tabAssisant() const;
    QString title() const;

    /// A locked tab stands among the locked tabs at the front and cannot be closed until it is unlocked.
    bool isLock() const;
    /// The start page takes no lock.
    void setLock(bool lock);

    /// Makes its sub-page current.
    void activate();
    /// The tab is the bar's current one.
    bool isChecked() const;
    /// Shown in the bar: its sub-page is logically visible.
    bool isVisible() const;
    /// Closes the tab as the user would: asks about unsaved changes. A locked tab stays, unless its sub-page's close
    /// mode says that another device or the panel closes it. False when it stays open.
    bool tryClose();

    /// Shows the tab's context menu at the mouse; `source` names who asked, for telemetry.
    Q_INVOKABLE void popupMenu(const QString& source);

private:
    friend class KVelkaTabBar;
    QPointer<KVelkaSubPage> m_subPage;
    QPointer<KVelkaTabBar> m_tabBar;
    KVelkaTabAssistant* m_assistant;
    bool m_lock = false;
};
