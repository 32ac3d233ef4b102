/*
 * Checks the functions through which the work-area manager is created, deleted and named from
 * outside. The manager is a single object that is also published as a property of the application,
 * and creating and deleting must keep the two in step.
 */
#include "manager/exports.h"

#include "manager/work_area_manager.h"

#include <QCoreApplication>

#include "host/uikit/with_application.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr auto kProperty = "__KVelkaWorkAreaManager__";

class Exports : public WithApplication<QCoreApplication>
{
protected:
    // Runs before the base class is torn down, so the manager goes while its parent, the
    // application, still exists.
    ~Exports() override { DeleteManagerImpl(); }
};

} // namespace

TEST_F(Exports, CreateMakesOneManagerAndPublishesIt)
{
    CreateManagerImpl();
    KVelkaWorkAreaManager* manager = KVelkaWorkAreaManager::instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->parent(), &application);
    EXPECT_FALSE(manager->isInitialized());
    const QVariant published = application.property(kProperty);
    EXPECT_EQ(published.userType(), QMetaType::QObjectStar);
    EXPECT_EQ(published.value<QObject*>(), manager);

    // The property is cleared on purpose: if the second call published the manager again, the
    // property would be valid afterwards.
    application.setProperty(kProperty, QVariant());
    CreateManagerImpl();
    EXPECT_EQ(KVelkaWorkAreaManager::instance(), manager);
    EXPECT_FALSE(application.property(kProperty).isValid()) << "a second call touches nothing";
}

TEST_F(Exports, DeleteRemovesTheManagerAndItsProperty)
{
    // Deleting when there is no manager must do no harm.
    DeleteManagerImpl();
    CreateManagerImpl();
    DeleteManagerImpl();
    EXPECT_EQ(KVelkaWorkAreaManager::instance(), nullptr);
    EXPECT_FALSE(application.property(kProperty).isValid());

    CreateManagerImpl();
    EXPECT_NE(KVelkaWorkAreaManager::instance(), nullptr) << "a later create makes a new one";
}

TEST(ManagerName, IsCopiedWithoutATerminatingZeroIntoABufferLargeEnough)
{
    // The name has 25 characters, so index 25 is the first byte that must stay untouched.
    std::array<char, 27> buffer;
    buffer.fill('#');
    EXPECT_EQ(GetManagerName(buffer.data(), 25), 0);
    EXPECT_EQ(std::string(buffer.data(), 25), "__KVelkaWorkAreaManager__");
    EXPECT_EQ(buffer[25], '#');

    buffer.fill('#');
    EXPECT_EQ(GetManagerName(buffer.data(), 100), 0);
    EXPECT_EQ(buffer[25], '#');

    buffer.fill('#');
    // With too little room or no buffer, the result is the length needed, 25, and nothing is
    // written. Zero means that the name was copied.
    EXPECT_EQ(GetManagerName(buffer.data(), 24), 25);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(GetManagerName(nullptr, 100), 25);
}
