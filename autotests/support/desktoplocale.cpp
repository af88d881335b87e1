// A test program that links this takes the desktop's language, as the program's application
// object does (LC_ALL, LANG): its run under a language with a decimal comma shows that the
// numbers the code writes and reads keep the program's own format.
#include <clocale>
#include <gtest/gtest.h>

namespace {

class DesktopLocale : public ::testing::Environment {
public:
    void SetUp() override { std::setlocale(LC_ALL, ""); }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

[[maybe_unused]] const ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new DesktopLocale);

} // namespace
