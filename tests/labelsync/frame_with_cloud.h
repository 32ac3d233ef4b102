#pragma once

#include "softbus/recording_cloud.h"

#include "frame/application.h"
#include "frame/cloud_svr_proxy.h"

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

#include <memory>

class KVelkaMainWindow;
class KVelkaSubPage;

/// Does `act` to the first modal dialog that shows while it lives.
class DialogAnswer
{
public:
    explicit DialogAnswer(std::function<void(QDialog*)> act);

private:
    QTimer m_timer;
};

/// The frame's application whose cloud-service proxy keeps each call for the test.
class RecordingFrameApplication : public KVelkaApplication
{
public:
    using KVelkaApplication::KVelkaApplication;

    KVelkaCloudSvrProxy* cloudSvrProxy() const override { return cloud; }

    RecordingProxy<KVelkaCloudSvrProxy>* const cloud = new RecordingProxy<KVelkaCloudSvrProxy>(getAccountSDK(), this);
};

/// The running frame with the add-on, offscreen, signed in as "u1", every cloud-service call recorded.
class FrameWithCloud : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Off: the frame runs one window without the add-on, whose label sync the test starts itself.
    bool loadAddOn = true;

    RecordingFrameApplication& application() { return *m_application; }
    RecordingProxy<KVelkaCloudSvrProxy>& cloud() { return *m_application->cloud; }
    KVelkaMainWindow* window() const;

    /// Opens a text file of that name below the temporary home as a tab and waits for its sub-page.
    KVelkaSubPage* openDocument(const QString& name);
    /// Closes the tab and waits until it has gone.
    static void closeDocument(KVelkaSubPage* page);

    /// The argument maps of the recorded calls of one cloud-service method, in order.
    std::vector<std::map<std::string, std::string>> callsOf(const std::string& method) const;

private:
    int m_argc = 1;
    char m_name[16] = "labelsync_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<RecordingFrameApplication> m_application;
};
