// Starts the real toolkit once for every display test in this program.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

namespace
{
class wx_environment : public ::testing::Environment
{
 public:
  void SetUp() override
  {
    static char name[] = "test_display_gui";
    static char *argv[] = {name, NULL};
    static int argc = 1;
    wxApp::SetInstance(new wxApp);
    ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run under xvfb-run";
  }
  void TearDown() override { wxEntryCleanup(); }
};

::testing::Environment *const environment = ::testing::AddGlobalTestEnvironment(new wx_environment);
}  // namespace
