#include <QApplication>
#include <gtest/gtest.h>

namespace {

// A test program whose tests are shared out over several processes (ctest sets the shard
// variables) has already chosen its share when the first test runs. The copies of itself that
// a test starts (another account's copy, a second player) must run the one test they are
// asked for, never a share of it: they do not inherit the variables.
class PaylarCocugaGecmez : public ::testing::Environment {
public:
    void SetUp() override
    {
        qunsetenv("GTEST_TOTAL_SHARDS");
        qunsetenv("GTEST_SHARD_INDEX");
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new PaylarCocugaGecmez);
    return RUN_ALL_TESTS();
}
