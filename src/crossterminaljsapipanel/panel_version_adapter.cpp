#include "crossterminaljsapipanel/panel_version_adapter.h"

#include "workarea/work_area_helper.h"

#include "crossterminaljsapipanel/panel.h"

#include "frame/application.h"
#include "frame/main_window.h"
#include "uikit/draw_helper.h"
#include "uikit/lite_style.h"

#include <QEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOption>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr auto kV1Page = "/mui/default/html/crossterminal/index.html";
constexpr auto kV2Page = "/mui/default/html/crossterminal/indexv2.html";
constexpr auto kV1Background = "KVelkaCrossTerminalPanel_TopBackGround";
constexpr auto kV2Background = "KVelkaCrossTerminalPanel_TopBackGroundV2";
constexpr auto kLightSkinSuffix = "_Specific";

constexpr QSize kV1Size{400, 600};
constexpr int kV1MaxHeight = 1200;
constexpr int kV2Width = 400;
constexpr int kV2SkeletonHeight = 588;
constexpr int kV1BackgroundHeight = 218;
/// The page reports its height with its own margin, which the panel does not take.
constexpr int kPageMargin = 12;
/// The share of its main window that a panel may cover at most.
constexpr float kMainWindowShare = 0.8f;
constexpr double kSkeletonRadius = 6.0;

using KVelkaWorkAreaHelper::scaled;

using KVelkaWorkAreaHelper::mainWindowOf;

int mainWindowShare(KVelkaMainWindow* window)
{
    return int(kMainWindowShare * float(window->height()));
}

void addRoundedRect(QPainterPath& path, const QRect& unscaled)
{
    const double radius = KLiteStyle::dpiScaled(kSkeletonRadius);
    path.addRoundedRect(QRectF(KLiteStyle::dpiScaledRect(unscaled)), radius, radius);
}

/// An icon and its line, one row of a list in the skeleton.
void addListRow(QPainterPath& path, int x, int y, int lineX, int lineWidth)
{
    addRoundedRect(path, QRect(x, y - 4, 24, 24));
    addRoundedRect(path, QRect(lineX, y, lineWidth, 16));
}

QWidget* makeBackground(QWidget* host, KLiteWidget* background, const char* themeClass, Qt::Alignment alignment)
{
    auto* layout = new QVBoxLayout(host);
    background->setThemeClassName(QString::fromLatin1(themeClass));
    layout->addWidget(background, 0, alignment);
    background->hide();
    return background;
}

} // namespace

// The classic page

int CrossPanelVersionAdapterV1::getMargin() const
{
    return 4;
}

QString CrossPanelVersionAdapterV1::getPageUrl() const
{
    return QString::fromLatin1(kV1Page);
}

void CrossPanelVersionAdapterV1::placePanel(KVelkaCrossTerminalPanel* panel, QWidget* targetWidget,
                                            const QRect& btnGeometry)
{
    if (!panel || !targetWidget)
        return;
    panel->setFixedSize(KLiteStyle::dpiScaledSize(kV1Size));
    KVelkaCrossTerminalPanel::updatePosition(panel, btnGeometry, /*allowTop=*/false);
    if (KVelkaMainWindow* window = mainWindowOf(targetWidget))
        panel->setFixedHeight(
            std::max(scaled(kV1Size.height()), std::min(scaled(kV1MaxHeight), mainWindowShare(window))));
}

void CrossPanelVersionAdapterV1::modifyHeight(KVelkaCrossTerminalPanel* /*panel*/, QWidget* /*targetWidget*/,
                                              const QRect& /*btnGeometry*/, int /*height*/)
{
}

void CrossPanelVersionAdapterV1::createTopBackground(QWidget* host)
{
    // A band at the top in the theme's colour.
    auto* background = new KLiteWidget(host);
    background->setMinimumHeight(scaled(kV1BackgroundHeight));
    m_topBackground = makeBackground(host, background, kV1Background, Qt::AlignTop);
}

void CrossPanelVersionAdapter::setBackgroundVisible(bool visible)
{
    if (m_topBackground)
        m_topBackground->setVisible(visible);
}

void CrossPanelVersionAdapterV1::createSkeletonShape(QPainterPath& path) const
{
    addRoundedRect(path, {14, 18, 88, 24});
    addRoundedRect(path, {354, 18, 24, 24});
    addRoundedRect(path, {14, 70, 139, 24});
    for (const int x : {250, 298, 346})
        addRoundedRect(path, {x, 60, 40, 40});
    addRoundedRect(path, {14, 116, 372, 60});
    addRoundedRect(path, {26, 208, 348, 32});
    addRoundedRect(path, {26, 264, 139, 24});
    for (const int y : {316, 360, 404})
        addListRow(path, 26, y, 62, 312);
}

// The second version

int CrossPanelVersionAdapterV2::getMargin() const
{
    return 6;
}

QString CrossPanelVersionAdapterV2::getPageUrl() const
{
    return QString::fromLatin1(kV2Page);
}

void CrossPanelVersionAdapterV2::placePanel(KVelkaCrossTerminalPanel* panel, QWidget* /*targetWidget*/,
                                            const QRect& btnGeometry)
{
    if (!panel)
        return;
    // A loaded page reports its height at once; until it does, the panel takes none.
    panel->setFixedSize(scaled(kV2Width), panel->isLoaded() ? 0 : scaled(kV2SkeletonHeight));
    KVelkaCrossTerminalPanel::updatePosition(panel, btnGeometry, /*allowTop=*/true);
}

void CrossPanelVersionAdapterV2::modifyHeight(KVelkaCrossTerminalPanel* panel, QWidget* targetWidget,
                                              const QRect& btnGeometry, int height)
{
    KVelkaMainWindow* window = mainWindowOf(targetWidget);
    if (!panel || !window)
        return;
    panel->setFixedHeight(std::max(scaled(kV2SkeletonHeight), std::min(mainWindowShare(window), height - kPageMargin)));
    KVelkaCrossTerminalPanel::updatePosition(panel, btnGeometry, /*allowTop=*/true);
}

void CrossPanelVersionAdapterV2::createTopBackground(QWidget* host)
{
    auto* background = new KVelkaCrossTerminalPanelBackWidget(host);
    background->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_topBackground = makeBackground(host, background, kV2Background, {});
}

void CrossPanelVersionAdapterV2::createSkeletonShape(QPainterPath& path) const
{
    addRoundedRect(path, {18, 10, 116, 28});
    addRoundedRect(path, {354, 10, 28, 28});
    addRoundedRect(path, {30, 76, 88, 22});
    addRoundedRect(path, {270, 76, 100, 22});
    for (const int y : {120, 164, 208})
        addListRow(path, 30, y, 64, 306);
    addRoundedRect(path, {30, 262, 88, 22});
    for (const int y : {306, 350, 394})
        addListRow(path, 30, y, 64, 306);
}

// The left-hand panel

LeftCrossPanelVersionAdapter::LeftCrossPanelVersionAdapter(QWidget* panel, QObject* parent)
    : CrossPanelVersionAdapterV2(parent)
    , m_panel(panel)
{
    if (m_panel)
        m_panel->installEventFilter(this);
}

LeftCrossPanelVersionAdapter::~LeftCrossPanelVersionAdapter()
{
    if (m_panel)
        m_panel->removeEventFilter(this);
}

int LeftCrossPanelVersionAdapter::getMargin() const
{
    return 4;
}

QString LeftCrossPanelVersionAdapter::getPageUrl() const
{
    return QString::fromLatin1(kV1Page);
}

void LeftCrossPanelVersionAdapter::placePanel(KVelkaCrossTerminalPanel* panel, QWidget* targetWidget,
                                              const QRect& btnGeometry)
{
    if (!panel || !targetWidget)
        return;
    m_anchor = {btnGeometry.right(), btnGeometry.top()};
    m_anchorHeight = btnGeometry.height();
    panel->setGeometry(m_anchor.x(), m_anchor.y() + m_anchorHeight - panel->height(), panel->width(), panel->height());
}

void LeftCrossPanelVersionAdapter::modifyHeight(KVelkaCrossTerminalPanel* /*panel*/, QWidget* /*targetWidget*/,
                                                const QRect& /*btnGeometry*/, int /*height*/)
{
}

void LeftCrossPanelVersionAdapter::createSkeletonShape(QPainterPath& path) const
{
    addRoundedRect(path, {18, 14, 116, 28});
    addRoundedRect(path, {314, 14, 28, 28});
    addRoundedRect(path, {18, 62, 324, 94});
    addRoundedRect(path, {18, 168, 326, 64});
}

bool LeftCrossPanelVersionAdapter::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_panel || watched != m_panel || event->type() != QEvent::Resize)
        return false;
    // The bottom stays level with the button's while the page changes the height.
    const QSize size = static_cast<QResizeEvent*>(event)->size();
    m_panel->setGeometry(m_anchor.x(), m_anchor.y() + m_anchorHeight - size.height(), size.width(), size.height());
    return true;
}

// The second version's decoration

QString KVelkaCrossTerminalPanelBackWidget::themeClass() const
{
    const QString themeClass = getThemeClassName();
    // The suite's default skin is the light one; the page follows the palette, so the decoration does too.
    const bool lightSkin = palette().color(QPalette::Window).lightness() >= 128;
    return lightSkin ? themeClass + QLatin1String(kLightSkinSuffix) : themeClass;
}

void KVelkaCrossTerminalPanelBackWidget::initStyleOption(QStyleOption* option) const
{
    KLiteWidget::initStyleOption(option);
    option->palette.setColor(
        QPalette::Window,
        KDrawHelper::getColorFromTheme(themeClass(), KDrawHelper::Prop_Background, palette().color(QPalette::Window)));
}
