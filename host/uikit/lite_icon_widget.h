#pragma once

#include <QIcon>
#include <QWidget>

/// Shows one icon at its icon size, centred, and nothing else. A graphics effect on it (a fade) applies to the icon.
class KLiteIconWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KLiteIconWidget(QWidget* parent = nullptr);

    void setIcon(const QIcon& icon);
    QIcon icon() const;
    void setIconSize(const QSize& size);
    QSize iconSize() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon m_icon;
    QSize m_iconSize{16, 16};
};
