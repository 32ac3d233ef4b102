#pragma once

#include "cloud/service/actions_map.h"

#include <QObject>
#include <QTimer>

class KCloudService;

/// Plays one scan transfer to the clients, as a scanner that sends a file to this computer would: the progress
/// page, its progress, a warning half-way, the transfer again and its end. A client's close or cancel ends it. It
/// starts once a client has joined.
class KScanPlayer : public QObject
{
    Q_OBJECT

public:
    /// The time between two steps.
    static constexpr int kStepMSec = 700;

    explicit KScanPlayer(KCloudService& service, QObject* parent = nullptr);
    ~KScanPlayer() override;

private:
    void start();
    void step();
    void sendPage(int action, int progress, const QString& title, const QString& content);
    void onActionsMapSent(int actionType, const KActionsMapRelay::Actions& actions);

    KCloudService& m_service;
    QTimer m_timer;
    int m_progress = 0;
    bool m_warned = false;
    bool m_started = false;
    bool m_finished = false;
};
