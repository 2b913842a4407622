// Singleton<T>: created or found on first use, one per type, none once the application quits.
#include "sdk/core/Singleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/TestHost.h"

namespace singleton_test {

// Stores what Instance() returns during Awake. That call happens while the first Instance() is
// still creating the object, so it would show a null or a second instance if the pointer were set
// too late.
class Manager : public Lumo::Singleton<Manager> {
public:
    void Awake() override { seenInAwake = Instance(); }
    Manager* seenInAwake = nullptr;
};

// A second singleton type, used to show that instances and quit flags are kept per type.
class Record : public Lumo::Singleton<Record> {};

// Singleton state is static, and destroying an instance makes its type refuse to give out another.
// The reset before and after each test keeps that from spreading to the next one.
class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Lumo::ResetSingletonsForTest();
        sink_ = engine::AddLogSink([this](engine::LogLevel level, const std::string& line) {
            logs_.push_back({level, line});
        });
    }
    void TearDown() override {
        engine::RemoveLogSink(sink_);
        Lumo::ResetSingletonsForTest();
    }
    // Needs the complete line to match, unlike a check on the ending, so the singleton messages
    // must arrive without a time in front.
    bool Logged(engine::LogLevel level, const std::string& line) const {
        for (const auto& [l, text] : logs_)
            if (l == level && text == line) return true;
        return false;
    }
    int sink_ = 0;
    std::vector<std::pair<engine::LogLevel, std::string>> logs_;
};

// Creation on demand gives an active object, named after the type, that is kept across scene
// loads. Later frames and calls must return the same one without adding another.
TEST_F(SingletonTest, CreatedOnFirstUseAndKeptForTheRun) {
    engine::TestHost host;
    Manager* manager = Manager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->seenInAwake, manager) << "Awake must already see the instance";
    engine::GameObject* go = host.Find("(singleton) singleton_test::Manager");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<Manager>(), manager);
    EXPECT_TRUE(go->KeptOnLoad());
    EXPECT_TRUE(go->activeSelf());
    EXPECT_TRUE(Logged(engine::LogLevel::Info,
                       "[Singleton] An instance of singleton_test::Manager is needed in the scene, "
                       "so '(singleton) singleton_test::Manager' was created with "
                       "DontDestroyOnLoad."));
    host.Step(3);
    EXPECT_EQ(Manager::Instance(), manager);
    EXPECT_EQ(host.scene().FindObjectsOfType<Manager>(true).size(), 1u);
    // Types are independent.
    EXPECT_NE(Record::Instance(), nullptr);
}

// An instance placed by hand is adopted instead of creating a new one, even when its object is
// inactive. The log names the object it was found on.
TEST_F(SingletonTest, FoundInTheSceneWhenAlreadyThere) {
    engine::TestHost host;
    engine::GameObject* go = engine::GameObject::Create("UIControl");
    go->SetActive(false);
    Record* placed = go->AddComponent<Record>();
    EXPECT_EQ(Record::Instance(), placed);
    EXPECT_TRUE(
        Logged(engine::LogLevel::Info, "[Singleton] Using instance already created: UIControl"));
}

// Duplicates are reported as an error but do not stop the caller, who gets the one created first.
TEST_F(SingletonTest, MoreThanOneInTheSceneIsAnError) {
    engine::TestHost host;
    Record* first = engine::GameObject::Create("a")->AddComponent<Record>();
    engine::GameObject::Create("b")->AddComponent<Record>();
    EXPECT_EQ(Record::Instance(), first);
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "[Singleton] Something went really wrong  - there should never be more than "
                       "1 singleton! Reopenning the scene might fix it."));
}

// Destroying the instance is enough to mark its type as quitting, although the host is still
// running. Instance() then returns null and logs a warning, so callers must be ready for null.
TEST_F(SingletonTest, NoneAfterAnInstanceWasDestroyed) {
    engine::TestHost host;
    Manager* manager = Manager::Instance();
    ASSERT_NE(manager, nullptr);
    engine::GameObject::Destroy(manager->gameObject());
    host.Step();
    EXPECT_TRUE(Manager::IsApplicationQuitting());
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_EQ(host.scene().FindObjectsOfType<Manager>(true).size(), 0u) << "created again";
    EXPECT_TRUE(Logged(engine::LogLevel::Warning,
                       "[Singleton] Instance 'singleton_test::Manager' already destroyed on "
                       "application quit. Won't create again - returning null."));
    // The mark belongs to Manager alone.
    EXPECT_FALSE(Record::IsApplicationQuitting());
}

// While the scene tears down, behaviours' OnDestroy may ask for singletons that are already gone.
class AsksOnDestroy : public engine::Behaviour {
public:
    // Runs during the host's teardown and writes through pointers into the test's locals, because
    // this object is gone by the time the result is checked.
    void OnDestroy() override {
        *asked = true;
        *answer = Record::Instance();
    }
    bool* asked = nullptr;
    Record** answer = nullptr;
};

TEST_F(SingletonTest, NoneWhileTheApplicationQuits) {
    bool asked = false;
    Record* answer = nullptr;
    {
        // The host lives only in this block, so leaving it triggers the teardown while `asked` and
        // `answer` still exist.
        engine::TestHost host;
        auto* asker = engine::GameObject::Create("asker")->AddComponent<AsksOnDestroy>();
        asker->asked = &asked;
        asker->answer = &answer;
    }
    ASSERT_TRUE(asked);
    EXPECT_EQ(answer, nullptr);
    // The flag for Record is not set, so the null above comes from the host shutting down and not
    // from a destroyed instance.
    EXPECT_FALSE(Record::IsApplicationQuitting()) << "no instance of Record was ever destroyed";
}

}  // namespace singleton_test
