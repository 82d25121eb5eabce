// Starts the real toolkit once for every display test of a test program.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/init.h>

namespace
{
class wx_environment : public ::testing::Environment
{
 public:
  void SetUp() override
  {
    static char name[] = "brenmoor_gui_test";
    static char *argv[] = {name, nullptr};
    static int argc = 1;
    wxApp::SetInstance(new wxApp);
    ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run under xvfb-run";
    wxImage::AddHandler(new wxPNGHandler);
  }
  void TearDown() override { wxEntryCleanup(); }
};

::testing::Environment *const environment = ::testing::AddGlobalTestEnvironment(new wx_environment);
}  // namespace
