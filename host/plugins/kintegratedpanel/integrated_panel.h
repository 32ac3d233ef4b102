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
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;

private:
    /// Hides the panel unless the window system still gives it the keyboard.
    void hideUnlessFocused();

    KxWebViewContainer* m_container;
    // The toolkit called the panel inactive while the window system kept the focus on it. The toolkit then counts
    // another window active and tells the panel nothing more when the focus does leave: its focus-out must.
    bool m_inactiveWithFocus = false;
    QPointer<KIntegratedPanelPageObject> m_pageObject;
};
