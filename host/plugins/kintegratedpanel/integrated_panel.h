#pragma once

#include <QPointer>
#include <QRect>
#include <QVariantMap>
#include <QWidget>

class KIntegratedPanelPageObject;
class KxWebViewContainer;

/// The integrated panel: a frameless window below the button that opened it, showing the page of the open and
/// recently closed documents. It hides when it loses the focus, on Escape, and when its window goes.
class KIntegratedPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize kSize{380, 560};

    /// `window` is the main window whose button opened the panel.
    explicit KIntegratedPanel(QWidget* window);
    ~KIntegratedPanel() override;

    /// Shows the panel below the button that the start parameters describe, in unscaled pixels with their scale.
    void popup(const QVariantMap& runningParams);
    /// Where the panel goes for the button, kept on the button's screen.
    static QRect placement(const QRect& button, const QSize& size, const QRect& screen);

    KxWebViewContainer* container() const { return m_container; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    KxWebViewContainer* m_container;
    QPointer<KIntegratedPanelPageObject> m_pageObject;
};
