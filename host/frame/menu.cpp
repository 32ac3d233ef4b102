#include "frame/menu.h"

namespace {

constexpr int kPopupShadow = 2;

} // namespace

KVelkaMenu::KVelkaMenu(QWidget* parent, int dropShadowType)
    : KLiteMenu(parent)
    , m_dropShadowType(0)
{
    setDropShadowType(dropShadowType);
}

int KVelkaMenu::dropShadowType() const
{
    return m_dropShadowType;
}

void KVelkaMenu::setDropShadowType(int type)
{
    m_dropShadowType = type;
    // The window system draws the shadow of popup menus; other menus go without.
    setWindowFlag(Qt::NoDropShadowWindowHint, type != kPopupShadow);
}
