#pragma once

#include "uikit/delay_init.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>

/// The drop shadow of the first-generation panel: a frameless, translucent window that stays right behind the
/// panel, a little larger than it, paints the rounded ground and shadow that the frameless panel lacks, and holds
/// the version's decoration. Translucency needs a compositing manager; without one the window never shows, so that
/// no black frame does.
class KVelkaCrossTerminalPanelShadowWidget : public KLiteUiDelayInit<QWidget>
{
    Q_OBJECT

public:
    using SetupCallback = std::function<void(KVelkaCrossTerminalPanelShadowWidget*)>;

    /// `margin`, unscaled, is added above and below; `setup` runs once, when the shadow is first built.
    KVelkaCrossTerminalPanelShadowWidget(QWidget* panel, const QString& themeClass, int margin, SetupCallback setup);
    ~KVelkaCrossTerminalPanelShadowWidget() override;

    /// Follows the panel's geometry: as large as the panel plus the blur and margin, and 0 x 0 for a panel 0 pixels
    /// high.
    void updateGeometryToPanel();

public slots:
    void onSkinChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void init() override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int m_blurRadius = 10;
    QColor m_shadowColor{0, 0, 0, 16};
    QString m_themeClass;
    QPointer<QWidget> m_panel;
    SetupCallback m_setup;
    int m_margin;
};
