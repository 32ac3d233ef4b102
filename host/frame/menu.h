#pragma once

#include "uikit/lite_menu.h"

/// The frame's menu. A tab's context menu also tells which of its close actions ran.
class KVelkaMenu : public KLiteMenu
{
    Q_OBJECT
public:
    /// `dropShadowType` 0 draws no shadow; 2 draws the soft shadow of popup menus.
    explicit KVelkaMenu(QWidget* parent = nullptr, int dropShadowType = 0);

    int dropShadowType() const;
    void setDropShadowType(int type);

signals:
    void closeRightTab();
    void closeOtherTab();
    void closeAllTab();

private:
    int m_dropShadowType;
};
