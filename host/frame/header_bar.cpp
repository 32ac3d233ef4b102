#include "frame/header_bar.h"

#include <QHBoxLayout>
#include <QLabel>

KVelkaHeaderBar::KVelkaHeaderBar(int mode, QWidget* parent)
    : KVelkaHeaderBarBase(parent)
    , m_mode(mode)
    , m_title(new QLabel(this))
{
    m_title->setTextFormat(Qt::PlainText);
    m_title->setObjectName("headerTitle");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->addWidget(m_title);
    // Tabs say everything in the tab mode; only a single-document window needs the header.
    setVisible(mode != TabsMode);
}

int KVelkaHeaderBar::mode() const
{
    return m_mode;
}

void KVelkaHeaderBar::setTitle(const QString& title)
{
    m_title->setText(title);
}
