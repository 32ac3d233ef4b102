#pragma once

#include "uikit/container_window.h"

#include <QIcon>

class KLiteLabel;
class QPropertyAnimation;
class QTimer;

/// A short notice with an icon and a plain text: it fades in, stays and fades out, then closes.
class KLiteToastWidget : public KLiteWidgetContainerWindow
{
    Q_OBJECT

public:
    explicit KLiteToastWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~KLiteToastWidget() override;

    void setDefaultText(const QString& text);
    QString defaultText() const;
    void setDefaultIcon(const QIcon& icon);

    void setShowUpDuration(int milliseconds);
    void setStayDuration(int milliseconds);
    void setShowOffDuration(int milliseconds);
    /// On by default; without it the toast stays until it is closed.
    void setAutoHide(bool autoHide);

    /// Shows the toast against `anchor` (null: its related window) and starts fading it in.
    void showToast(QWidget* anchor, Qt::Alignment alignment);

protected:
    void init() override;

private:
    void fade(double to, int milliseconds);
    void onFadeFinished();

    KLiteLabel* m_icon = nullptr;
    KLiteLabel* m_text = nullptr;
    QIcon m_defaultIcon;
    QPropertyAnimation* m_fader = nullptr;
    QTimer* m_stay = nullptr;
    int m_showUp = 300;
    int m_stayFor = 2000;
    int m_showOff = 300;
    bool m_autoHide = true;
};
