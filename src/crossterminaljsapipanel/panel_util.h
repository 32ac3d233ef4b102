#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QVariantMap>

class QWidget;

/// Starts the integrated panel, the suite's plug-in "kintegratedpanel", at an anchor button, and keeps the click
/// that closes the open panel from starting it again. The panel manager makes one and keeps it.
class KVelkaCrossTerminalPanelUtil : public QObject
{
    Q_OBJECT

public:
    static constexpr auto kPluginName = "kintegratedpanel";

    explicit KVelkaCrossTerminalPanelUtil(QObject* parent);
    ~KVelkaCrossTerminalPanelUtil() override;

    /// Starts the panel at `anchor`, whose rectangle `anchorRect` is in global coordinates; the plug-in runs once
    /// the current event is handled.
    void showPanel(QWidget* anchor, const QRect& anchorRect);
    /// The page became visible or hidden.
    void updatePanelVisibleState(bool shown);

    /// The start parameters for `anchorRect` at the kit's current scale, with the popup's "frameHeight" when its
    /// `extra` values have one.
    static QVariantMap runningParams(const QRect& anchorRect, const QVariantMap& extra);

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void onRunPlugin(const QVariantMap& arguments);
    void onWorkAreaDataChanged();
    void ensureAnchorWidgetEventFilterInstalled();

private:
    QPointer<QWidget> m_anchor;
    // The anchor that carries the filter; each new anchor gets it, so no window's button reopens the panel.
    QPointer<QWidget> m_filteredAnchor;
    bool m_filterInstalled = false;
    bool m_pressAllowed = true;
    bool m_refreshQueued = false;
};
