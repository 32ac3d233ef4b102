#include "frame/startup.h"

#include "frame/plugin_widget.h"

namespace {

struct Kind
{
    int type;
    const char* name;
    int widgetType;
};

constexpr Kind kKinds[] = {
    {KVelkaStartup::IndependentQor, "IndependentQor", KVelkaPluginWidget::pageQor},
    {KVelkaStartup::IndependentVek, "IndependentVek", KVelkaPluginWidget::pageVek},
    {KVelkaStartup::IndependentDax, "IndependentDax", KVelkaPluginWidget::pageDax},
    {KVelkaStartup::IndependentPdf, "IndependentPdf", KVelkaPluginWidget::pagePdf},
    {KVelkaStartup::IndependentOfd, "IndependentOfd", KVelkaPluginWidget::pageOfd},
};

const Kind* findKind(int type)
{
    for (const auto& kind : kKinds)
        if (kind.type == type)
            return &kind;
    return nullptr;
}

} // namespace

KVelkaStartup::KVelkaStartup(QObject* parent)
    : QObject(parent)
{
}

QString KVelkaStartup::independentAppTypeToString(int type)
{
    const Kind* kind = findKind(type);
    return kind ? QString::fromLatin1(kind->name) : QString();
}

int KVelkaStartup::independentAppType2WidgetType(int type)
{
    const Kind* kind = findKind(type);
    return kind ? kind->widgetType : KVelkaPluginWidget::InvalidType;
}

bool KVelkaStartup::isIndependentMode() const
{
    return m_independentAppType != NotIndependent;
}

int KVelkaStartup::getIndependentAppType() const
{
    return m_independentAppType;
}

void KVelkaStartup::setIndependentAppType(int type)
{
    m_independentAppType = findKind(type) ? type : NotIndependent;
}

int KVelkaStartup::getAppMode() const
{
    return 0;
}

int KVelkaStartup::headerBarMode() const
{
    return m_headerBarMode;
}

void KVelkaStartup::setHeaderBarMode(int mode)
{
    m_headerBarMode = mode;
}

bool KVelkaStartup::isEnableStartPage() const
{
    return true;
}

QStringList KVelkaStartup::files() const
{
    return m_files;
}

void KVelkaStartup::setFiles(const QStringList& files)
{
    m_files = files;
}

bool KVelkaStartup::isNeedOpenFile() const
{
    return !m_files.isEmpty();
}

QString KVelkaStartup::getSoftbusAction() const
{
    return m_softbusAction;
}

void KVelkaStartup::setSoftbusAction(const QString& action)
{
    if (m_softbusAction == action)
        return;
    m_softbusAction = action;
    emit softbusActionChanged();
}
