#pragma once

#include <QWidget>

class QLabel;

/// The strip above a window's tabs. In mode 0 the window shows its tabs; in mode 1 it is a single-document window
/// whose header shows the document's title in place of the tab strip.
class KVelkaHeaderBarBase : public QWidget
{
    Q_OBJECT
public:
    enum Mode {
        TabsMode = 0,
        SingleDocumentMode = 1,
    };

    using QWidget::QWidget;

    virtual int mode() const = 0;
};

/// The frame's header bar.
class KVelkaHeaderBar : public KVelkaHeaderBarBase
{
    Q_OBJECT
public:
    KVelkaHeaderBar(int mode, QWidget* parent);

    int mode() const override;
    void setTitle(const QString& title);

private:
    const int m_mode;
    QLabel* m_title;
};
