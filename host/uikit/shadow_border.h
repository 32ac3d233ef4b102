#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

/// The soft drop shadow around a frameless window: the host gets a transparent margin of the shadow's width, and
/// the shadow is painted there under the host's own painting. A transparent margin shows as a black frame unless a
/// compositing manager runs, so without one the host gets neither margin nor shadow.
class KLiteShadowBorder : public QObject
{
    Q_OBJECT

public:
    /// `fillHost` also fills the inner area with the window colour, for hosts that paint no background themselves.
    KLiteShadowBorder(QWidget* host, QWidget* parent, bool fillHost, int width, const char* name = nullptr);

    /// Zero when no shadow is drawn.
    int shadowWidth() const { return m_width; }
    void setRadius(int radius);

    /// Whether translucent windows are blended with what lies below them. On X11 that takes a compositing manager,
    /// the owner of the selection `_NET_WM_CM_S<screen>`; other platforms compose by themselves.
    static bool isCompositingManagerRunning();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintShadow();

    QPointer<QWidget> m_host;
    bool m_fillHost;
    int m_width;
    int m_radius = 0;
};
