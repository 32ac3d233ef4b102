#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSharedPointer>
#include <QString>
#include <QVariantMap>

#include <memory>

class AttachWidgetController;
class KVelkaCrossTerminalPanel;
class QWidget;
class RightSyncFileIconWidget;

/// Puts the two sync-file icons of the latest activated document on the frame's tab bars, one pair for each host the
/// frame names, and opens the cross-device panels for them: the left icon its own panel that grows beside the
/// start-page button, the right icon the panel manager's regular panel. It follows both panels to tell whether the
/// icons still have something to announce, and keeps the blink settings that the right icons follow.
class SoftbusCenterHostAttacher : public QObject
{
    Q_OBJECT

public:
    /// Which icon of a host: the start-page button's or the small blinking mark.
    enum WidgetType {
        LeftWidget = 0,
        RightWidget = 1,
    };

    /// Reads the blink settings, and again once the remote configuration has copied its values into them; follows the
    /// panel manager's regular panel.
    explicit SoftbusCenterHostAttacher(QObject* parent = nullptr);
    ~SoftbusCenterHostAttacher() override;

    /// The host's icon of `type`; null for a null host or another type.
    QWidget* getAttachWidget(QObject* host, int type);
    /// Type 0 opens the left-hand panel at `anchor`, type 1 the regular panel; null for other types.
    QObject* popup(int type, QWidget* anchor, QRect btnGeometry, const QString& source, const QVariantMap& extra);
    /// The right icon of the widget's main window announces a document.
    bool isLastestTagActive(QWidget* widget);
    /// A message of the add-on's mouse hook, for the left-hand panel.
    void onHookeMouseMsg(int code, quintptr message, qintptr data);
    /// The latest tag changed: the icons announce it afresh.
    void onTagChanged();
    /// The host's controller, made on first use; null for a null host.
    std::shared_ptr<AttachWidgetController> controllerFor(QObject* host);
    /// The current time of the first right icon that blinks, so that a new one can join it; -1 when none blinks.
    int currentBlinkTime() const;
    void resetRightIcons();
    KVelkaCrossTerminalPanel* showLeftPanel(QWidget* anchor, const QRect& btnGeometry);

    int getBlinkType() const;
    qint64 getBlinkCount() const;
    qint64 getBlinkHoldDuration() const;
    qint64 getBlinkAnimationDuration() const;
    bool isAnnounced() const;
    bool isViewed() const;
    void setAnnounced();

signals:
    void sigSoftbusCenterPanelClose();
    void sigCrossPanelClose();

public slots:
    void onHostWidgetClicked(int type, const QPointer<QWidget>& widget);
    void onAttachObjectDestory(QObject* host);
    void onCrossPanelShow();
    void onCrossPanelCreated(QObject* panel);
    void onWatchRemoteNotify(qlonglong first, qlonglong second);
    void onCrossTerminalAboutToHide();
    void onBeforeCrossPanelShow(QWidget* anchor);

private:
    void loadBlinkSettings();
    void followRemoteConfig();
    void followCrossPanel();
    void markViewed();
    /// The right icon of the main window of `widget`, made when missing; null without a main window.
    RightSyncFileIconWidget* rightIconOfWindow(QWidget* widget);

    QMap<QObject*, std::shared_ptr<AttachWidgetController>> m_controllers;
    QSharedPointer<KVelkaCrossTerminalPanel> m_leftPanel;
    bool m_announced = false;
    bool m_viewed = false;
    bool m_reopenAllowed = true;
    qint32 m_blinkType = 0;
    qint64 m_blinkCount = 0;
    qint64 m_blinkHoldDuration = 0;
    qint64 m_blinkAnimationDuration = 0;
};
