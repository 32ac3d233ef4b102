#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariantMap>

class KVelkaCrossTerminalPanel;
class KVelkaCrossTerminalPanelUtil;
class QWidget;

/// The one object through which the frame opens the cross-device panel. The frame finds it as the plug-in instance
/// object "__KVelkaCrossTerminalPanelManager__" and calls its invokable methods by name. On every popup it picks the
/// panel that the frame's open-tab-manager switch asks for: the first-generation panel window of the add-on, or the
/// integrated panel of the suite. It also routes device, tag and work-area pushes and the mouse hook's messages to
/// the panel in use, and follows sign-ins and sign-outs. GUI thread only.
class KVelkaCrossTerminalPanelMgr : public QObject
{
    Q_OBJECT

public:
    /// Made on the first call as a child of the application; never null after that.
    static KVelkaCrossTerminalPanelMgr* instance();
    ~KVelkaCrossTerminalPanelMgr() override;

    /// A message of the add-on's mouse hook, for the first-generation panel.
    void onHookeMouseMsg(int code, quintptr message, qintptr data);
    /// Label sync's device and tag texts, for the first-generation panel's page.
    void refreshDevices(const QString& json);
    void refreshTags(const QString& json);
    /// A work area changed: the panel in use reloads its list.
    void refreshWorkareaData();

    /// The first-generation panel, null before the first popup of it.
    KVelkaCrossTerminalPanel* getCrossTerminalPanel() const;
    bool isCrossTerminalPanelVisible() const;
    /// The plug-in setting that shows the cross-terminal entrance; read once per process.
    static bool isEntranceVisible();
    /// The source and extra values of the last popup that was accepted; the integrated panel's launcher reads the
    /// extra values by name.
    QString getSource() const;
    Q_INVOKABLE QVariantMap getExtra() const;

signals:
    void sigDeviceTagsCountChanged(int count);
    /// Once, with the first-generation panel, when it is made.
    void sigCrossPanelIsCreated(QObject* panel);
    /// On every accepted popup, before either panel shows.
    void sigBeforeCrossPanelShow(QWidget* anchor);

public slots:
    void onUserLoginStatusChange();
    void onNetworkStatusChanged();

public:
    /// Shows the panel below `targetWidget`, whose rectangle `btnGeometry` is in global coordinates. Answers the
    /// first-generation panel or the integrated panel's launcher; null when the call is refused.
    Q_INVOKABLE QObject* popupCrossTerminalPanel(QWidget* targetWidget, QRect btnGeometry, const QString& source,
                                                 const QVariantMap& extra);
    Q_INVOKABLE void hideCrossTerminalPanel();
    /// The suite's component switch of the cross-terminal features and the entrance setting.
    Q_INVOKABLE bool isCrossTerminalAvailable();

private:
    explicit KVelkaCrossTerminalPanelMgr(QObject* parent);

    QObject* showFirstGenerationPanel(QWidget* targetWidget, const QRect& btnGeometry);
    QObject* showIntegratedPanel(QWidget* targetWidget, const QRect& btnGeometry);

    QPointer<KVelkaCrossTerminalPanel> m_panel;
    QPointer<KVelkaCrossTerminalPanelUtil> m_panelUtil;
    QString m_source;
    QVariantMap m_extra;
};
