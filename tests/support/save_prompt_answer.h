#pragma once

#include <QMessageBox>
#include <QTimer>

/// Answers each "Save Changes" question that shows while it lives with the same button, and counts them.
class SavePromptAnswer
{
public:
    explicit SavePromptAnswer(QMessageBox::StandardButton button);

    int answered() const { return m_answered; }

private:
    QTimer m_timer;
    int m_answered = 0;
};
