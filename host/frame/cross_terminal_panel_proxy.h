#pragma once

#include <QObject>
#include <QRect>
#include <QVariant>

class QWidget;

/// The frame's side of the cross-terminal panel: its configuration (which panel the work areas serve, which version
/// the first-generation panel shows, how closed documents are kept; the "crossTerminalPanel" group of the suite's
/// configuration file) and the add-on's panel manager, which it finds by name among the plug-in instance objects and
/// calls by name.
class KVelkaCrossTerminalPanelProxy : public QObject
{
    Q_OBJECT
public:
    explicit KVelkaCrossTerminalPanelProxy(QObject* parent);
    ~KVelkaCrossTerminalPanelProxy() override;

    /// The proxy of the running application, or null.
    static KVelkaCrossTerminalPanelProxy* instance();
    /// Stores the two switches that choose the panel, for this run and later ones: the integrated panel with its
    /// list of open tabs, and the keeping of closed documents.
    static void configure(bool openTabManagerPanel, bool residualSaving);

    /// The integrated panel with its list of open tabs is on.
    bool isOpenTabManagerPanelEnabled() const;
    /// The record of closed documents is memory-mapped.
    bool isResidualMMapEnabled() const;
    /// A value of the panel configuration, such as "residualSettingSaveEnabled" or "maxResidualVisibilityNum".
    QVariant getCrossTerminalPanelConfigValue(const QString& key, const QVariant& defaultValue = {}) const;
    /// The second version of the first-generation panel; on unless "crossTerminalPanel/newCrossPanel" is false.
    bool isNewCrossPanelEnabled() const;

    /// Tells the add-on's soft-bus center which panel version the frame shows. The frame does so once the add-on
    /// has registered it, before the first popup.
    void notifyPanelFlags() const;
    /// The add-on's panel manager is there and its cross-terminal entrance is on.
    bool isCrossTerminalAvailable() const;
    /// Opens the add-on's panel at `anchor` (global) of `button`; the panel's object, null when none shows.
    QObject* popup(QWidget* button, const QRect& anchor, const QString& source, const QVariantMap& extra = {}) const;
};
