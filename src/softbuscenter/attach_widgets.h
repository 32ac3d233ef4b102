#pragma once

#include "uikit/lite_button.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>

class KLiteIconWidget;
class KVelkaTab;
class LeftSyncFileIconWidget;
class QSequentialAnimationGroup;
class QVBoxLayout;
class RightSyncFileIconWidget;
class SoftbusCenterHostAttacher;
struct LastestActivateTagInfo;

/// The pair of sync-file icons of one host (a main window): made on first request, watched but not owned, since the
/// frame parents them. A click on either becomes the attacher's open request.
class AttachWidgetController : public QObject
{
    Q_OBJECT

public:
    AttachWidgetController(QPointer<SoftbusCenterHostAttacher> attacher, QObject* host);
    ~AttachWidgetController() override;

    /// 0 the left icon, 1 the right icon, any other type null.
    QWidget* widget(int type);
    LeftSyncFileIconWidget* leftWidget();
    RightSyncFileIconWidget* rightWidget();
    /// The right icon's blink time, when the right icon exists and blinks.
    bool rightBlinkTime(int& time) const;

signals:
    void sigHostWidgetClicked(int type, QPointer<QWidget> widget);
    void sigLastestTagClicked();

public slots:
    void onHostWidgetClicked();

private:
    template<typename Icon>
    Icon* makeIcon(int type);

    QPointer<SoftbusCenterHostAttacher> m_attacher;
    QPointer<LeftSyncFileIconWidget> m_leftIcon;
    QPointer<RightSyncFileIconWidget> m_rightIcon;
    QPointer<QObject> m_host;
};

/// What both icons share: they lie over a tab-bar button and let its mouse events through, and they show the latest
/// tag again when it changes and when their main window changes tabs.
class SyncFileAttachWidget : public KLiteButton
{
    Q_OBJECT

public:
    /// Why `showTag` runs.
    enum RefreshReason {
        JustAttached = 0,
        TabChanged = 1,
        TagChanged = 2,
    };

    SyncFileAttachWidget();
    ~SyncFileAttachWidget() override;

    /// Follows the host's tab bar and shows the latest tag for the first time.
    virtual void attach(QPointer<SoftbusCenterHostAttacher> attacher, const QPointer<QObject>& host);
    virtual void initUi() = 0;
    /// Shows `tag`, or nothing for null.
    virtual void showTag(const LastestActivateTagInfo* tag, int reason, bool startPage) = 0;

    void refresh(int reason);

public slots:
    void onSyncFileTagChange(const QString& tagJson);
    void onTabChange(KVelkaTab* tab);

protected:
    QPointer<SoftbusCenterHostAttacher> m_attacher;
    bool m_attached = false;
};

/// Over the start-page button: puts the latest document's file icon on the button, with the kind of the device it
/// was activated on in its top-right corner.
class LeftSyncFileIconWidget : public SyncFileAttachWidget
{
    Q_OBJECT

public:
    LeftSyncFileIconWidget();
    ~LeftSyncFileIconWidget() override;

    void initUi() override;
    void showTag(const LastestActivateTagInfo* tag, int reason, bool startPage) override;

    /// The picture of a device kind ("windows", "ios", "androidpad", ...).
    static QString deviceIconName(const QString& osType);

public slots:
    void onSoftbusCenterPanelClose();

public:
    Q_INVOKABLE void hideModeChange(bool hidden, QRect first, QRect second);

private:
    void reset();
    void setButtonIcon(const QIcon& icon);
    void onTagDevice(const QString& deviceId, const QString& osType);

    KLiteIconWidget* m_deviceIcon = nullptr;
    QString m_shownFid;
    QVBoxLayout* m_layout = nullptr;
};

/// A small file-type mark that announces the latest document: it appears, blinks as the attacher's settings say,
/// then fades out or stays for a while.
class RightSyncFileIconWidget : public SyncFileAttachWidget
{
    Q_OBJECT

public:
    RightSyncFileIconWidget();
    ~RightSyncFileIconWidget() override;

    void initUi() override;
    void showTag(const LastestActivateTagInfo* tag, int reason, bool startPage) override;

    /// The mark shows an icon.
    bool hasIcon() const;
    /// The time of the running blink; false when it does not blink.
    bool currentBlinkTime(int& time) const;
    void resetBlink(bool unused = false);
    void restoreOpacity();
    void blinkByType();
    void startBlink(bool fadeOutLast);
    void addFade(double from, double to);

    /// The name of the mark of a document: by the application of its suffix, else of its format.
    static QString fileMarkName(const QString& fileName, const QString& format);

public slots:
    void onDelayHideTimeup();
    void onInnerClicked();
    void onCrossPanelClose();

private:
    void hideMark();

    KLiteIconWidget* m_fileIcon = nullptr;
    QPointer<QSequentialAnimationGroup> m_blink;
    QTimer m_delayHideTimer;
};
