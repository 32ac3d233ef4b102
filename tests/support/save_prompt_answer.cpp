/*
 * Looks every 5 ms for a visible modal box titled "Save Changes" and clicks the chosen button; the
 * timer also fires inside the box's own event loop.
 */
#include "support/save_prompt_answer.h"

#include <QAbstractButton>
#include <QApplication>

SavePromptAnswer::SavePromptAnswer(QMessageBox::StandardButton button)
{
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->windowTitle() != QLatin1String("Save Changes") || !box->isVisible() || !box->button(button))
            return;
        ++m_answered;
        box->button(button)->click();
    });
    m_timer.start(5);
}
