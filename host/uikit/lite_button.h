#pragma once

#include <QPushButton>

/// A flat button of the widget set.
class KLiteButton : public QPushButton
{
    Q_OBJECT

public:
    /// How the button takes its size.
    enum SizeType {
        /// A text button of the standard height.
        NormalSize = 0,
        /// A text button of the large height.
        LargeSize = 1,
        /// No height of its own: the icon and the contents margins decide, so an icon button is as small as its icon.
        ContentSize = 2,
    };

    explicit KLiteButton(QWidget* parent = nullptr, int sizeType = NormalSize);

    int sizeType() const;
    /// Callable by name, so that a widget laid over the button can change its icon.
    Q_INVOKABLE void setIcon(const QIcon& icon);
    /// Shown: the button looks pressed until this is called again with false (while the panel that it opened stays).
    void setClickingStyle(bool shown);
    bool clickingStyle() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_sizeType;
    bool m_clickingStyle = false;
};
