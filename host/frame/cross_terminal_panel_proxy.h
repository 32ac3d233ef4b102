#pragma once

#include <QObject>
#include <QVariant>

/// The frame's configuration of the cross-terminal panel: which panel the work areas serve and how closed documents
/// are kept. The values come from the "crossTerminalPanel" group of the suite's configuration file.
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
};
