#pragma once

#include <QShowEvent>

/// Defers the set-up of a widget to its first show: `init` runs once, just before the widget first appears.
template<typename Base>
class KLiteUiDelayInit : public Base
{
public:
    using Base::Base;

protected:
    virtual void init() {}

    /// Runs `init` now when it has not run yet.
    void ensureInited()
    {
        if (m_inited)
            return;
        m_inited = true;
        // Widgets made during the set-up can tell that their owner is still being built.
        this->setProperty("_initializing_", true);
        init();
        this->setProperty("_initializing_", false);
    }

    void showEvent(QShowEvent* event) override
    {
        ensureInited();
        Base::showEvent(event);
    }

private:
    bool m_inited = false;
};
