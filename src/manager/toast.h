#pragma once

#include "uikit/toast_widget.h"

/// The add-on's short notice: a message bubble with a soft shadow, centred near the top of its main window.
class KToast : public KLiteToastWidget
{
    Q_OBJECT
public:
    explicit KToast(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

protected:
    void prepareContentAnchor() override;
    void drawBackground(QPainter* painter, const QStyleOption* option, const QRect& rect) override;
    QWidget* relatedWindowWidget(QObject* object) override;

private:
    int m_shadowWidth = 0;
};
