#pragma once

#include "host/cloud/cloud_fixture.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

class KVelkaApplication;
class KVelkaMainWindow;
class KVelkaQorSubPage;

/// This process as the user's PC in the running frame with the add-on, joined to a qor-cloud of the test's own, and
/// a phone of the same user ("phone", signed in as "u1") beside it.
class FrameWithService : public testing::Test
{
protected:
    FrameWithService();
    ~FrameWithService() override;

    void SetUp() override;
    void TearDown() override;

    KVelkaMainWindow* window() const;
    /// Writes the file below the temporary home and opens it as a tab; null when it did not open.
    KVelkaQorSubPage* openDocument(const QString& name, const QByteArray& bytes = {});

    std::unique_ptr<KVelkaApplication> application;
    /// Made after the application, whose folder names the service's program.
    std::unique_ptr<CloudServiceProcess> service;
    std::unique_ptr<TestDevice> phone;

private:
    int m_argc = 1;
    char m_name[16] = "labelsync_tests";
    char* m_argv[2] = {m_name, nullptr};
};
