#pragma once

#include <QWidget>

class QStyleOption;

/// A plain surface of the widget set. With a theme class name it paints the background that the theme gives that
/// class ("[<class name>] background" in the theme's colours); without one it paints nothing of its own.
class KLiteWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KLiteWidget(QWidget* parent = nullptr);

    void setThemeClassName(const QString& name);
    QString getThemeClassName() const;

protected:
    /// Fills `option` for painting: the widget's state and palette, with the theme's background as its window brush.
    virtual void initStyleOption(QStyleOption* option) const;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_themeClassName;
};
