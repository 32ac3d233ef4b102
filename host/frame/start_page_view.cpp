#include "frame/start_page_view.h"

#include "frame/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

KVelkaStartPageView::KVelkaStartPageView()
    : m_addOnMessage(makePlainLabel(this, "addOnMessage"))
    , m_recoverMessage(makePlainLabel(this, "recoverMessage"))
    , m_devicesFolder(makePlainLabel(this, "devicesFolder"))
    , m_reopen(new QPushButton(tr("Reopen"), this))
{
    auto* title = makePlainLabel(this, "startTitle");
    title->setText(tr("Start"));
    QFont bigger = title->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 2);
    title->setFont(bigger);

    auto* newDocument = new QPushButton(tr("New Document"), this);
    newDocument->setObjectName("newDocumentButton");
    auto* open = new QPushButton(tr("Open…"), this);
    open->setObjectName("openButton");
    m_reopen->setObjectName("reopenButton");
    connect(newDocument, &QPushButton::clicked, this, &KVelkaStartPageView::newDocumentClicked);
    connect(open, &QPushButton::clicked, this, &KVelkaStartPageView::openClicked);
    connect(m_reopen, &QPushButton::clicked, this, &KVelkaStartPageView::reopenClicked);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(newDocument);
    buttons->addWidget(open);
    buttons->addStretch();

    auto* recover = new QHBoxLayout;
    recover->addWidget(m_recoverMessage, 1);
    recover->addWidget(m_reopen);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 40, 48, 40);
    layout->setSpacing(16);
    layout->addWidget(title);
    layout->addLayout(buttons);
    layout->addLayout(recover);
    layout->addWidget(m_devicesFolder);
    layout->addWidget(m_addOnMessage);
    layout->addStretch();

    setAddOnMessage({});
    setRecoverableCount(0, {});
    setDevicesFolder({});
}

void KVelkaStartPageView::setAddOnMessage(const QString& text)
{
    m_addOnMessage->setText(text);
    m_addOnMessage->setVisible(!text.isEmpty());
}

void KVelkaStartPageView::setRecoverableCount(int count, const QString& details)
{
    m_recoverMessage->setText(tr("%n document(s) of the last session can be reopened.", nullptr, count));
    m_recoverMessage->setToolTip(details);
    m_recoverMessage->setVisible(count > 0);
    m_reopen->setVisible(count > 0);
}

void KVelkaStartPageView::setDevicesFolder(const QString& path)
{
    m_devicesFolder->setText(tr("Files of another device: %1").arg(path));
    m_devicesFolder->setVisible(!path.isEmpty());
}
