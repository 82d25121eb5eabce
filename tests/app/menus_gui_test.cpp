// The menu bar, its commands, the "config" tag, the confirmation dialogs,
// the event tables and the background on the real toolkit.
// Index, in file order: the bar and its marks, toggles, font colours and
// sizes, heights, the docked map; "config" tags; help and version; the
// connection's items; the dialogs and their buttons; Save Logfile; the
// event tables; the background; the clipboard.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/fontutil.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "clipboard_exchange.h"
#include "assembly_setup.h"
#include "config_dir.h"
#include "configured_themes.h"
#include "glyph_font.h"
#include "app.h"
#include "confirm_dialogs.h"
#include "main_background.h"
#include "main_loop.h"
#include "client_assembly.h"
#include "window_placement.h"
#include "client_parts.h"
#include "main_output_text.h"
#include "main_menus.h"
#include "output_window.h"
#include "system_config.h"
#include "socket_test_fixture.h"
#include "test_helpers.h"
#include "themes.h"
#include "view_commands.h"
#include "vconfig.h"
#include "zorv_bitmap.h"

namespace
{

// The class's own static table (the accessor is protected; a member
// pointer taken through a subclass may be called on any handler).
struct table_peek : wxEvtHandler
{
  static const wxEventTable *of(wxEvtHandler *handler)
  {
    const wxEventTable *(wxEvtHandler::*get)() const = &table_peek::GetEventTable;
    return (handler->*get)();
  }
};

int count_entries(wxEvtHandler *handler)
{
  const wxEventTable *table = table_peek::of(handler);
  int n = 0;
  while (table->entries[n].m_fn)
    n++;
  return n;
}

class Menus : public ::testing::Test
{
 protected:
  client_assembly *mw = nullptr;
  // What the main output received since the last clear.
  output_said said{mw};

  client_parts parts;

  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(boot_main_loop_once());
    std::string config_dir;
    ASSERT_NO_FATAL_FAILURE(use_test_config_directory(&config_dir));
    mw = open_fresh_window(parts);
    // The main output the menus' messages go to, as start-up makes it.
    mw->start_game_session();
    said.clear();
  }
  void TearDown() override { close_fresh_window(mw); }
  // Lines of the keyboard help: the dash stands in column 18.
  size_t help_lines(const std::string &text)
  {
    size_t n = 0, start = 0;
    while (start < text.size())
    {
      size_t end = text.find('\n', start);
      if (end == std::string::npos)
        end = text.size();
      std::string line = text.substr(start, end - start);
      if (line.size() > 20 && line.compare(17, 3, " - ") == 0)
        n++;
      start = end + 1;
    }
    return n;
  }
  wxMenuItem *item(int id) { return mw->menus().bar()->FindItem(id); }
  bool checked(int id) { return item(id) && item(id)->IsChecked(); }
  size_t count_of(const std::string &text, const std::string &what)
  {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      n++;
    return n;
  }
};
}  // namespace

TEST_F(Menus, BarIsBuiltWithMarksFromTheRecord)
{
  ASSERT_EQ(7u, mw->menus().bar()->GetMenuCount());
  const char *labels[] = {"&File", "&Preferences", "&Themes", "&Popups", "&Maps", "Online &Info", "&Help"};
  for (int i = 0; i < 7; i++)
    EXPECT_EQ(labels[i], mw->menus().bar()->GetMenuLabel(i));
  VConfig *r = system_config.current_char_cfg;
  EXPECT_EQ(r->setting(SETTING_status_bar) != 0, checked(14));
  EXPECT_EQ(r->setting(SETTING_hint_button_enable) != 0, checked(11));
  EXPECT_EQ(r->setting(SETTING_direction_button_enable) != 0, checked(12));
  EXPECT_TRUE(checked(57));  // Maze2
  EXPECT_TRUE(checked(51));  // Blue buttons
  EXPECT_TRUE(checked(36));  // Red background
  EXPECT_TRUE(checked(61));  // default colours
  EXPECT_TRUE(checked(9));   // Left Bottom
  ASSERT_NE(nullptr, item(110));
  EXPECT_FALSE(item(110)->IsEnabled());
  EXPECT_EQ(r->setting(SETTING_automap_display) != 0, item(71)->IsEnabled());
}

TEST_F(Menus, TogglesGoThroughTheSettersAndTheirMarks)
{
  VConfig *r = system_config.current_char_cfg;
  int before = r->setting(SETTING_status_bar);
  mw->session().set_status_report_pending(0);
  ASSERT_TRUE(mw->menus().run_menu_command(14));
  EXPECT_EQ(!before, r->setting(SETTING_status_bar));
  EXPECT_EQ(r->setting(SETTING_status_bar) != 0, checked(14));
  EXPECT_EQ(1, mw->session().status_report_pending());
  mw->menus().run_menu_command(28);
  EXPECT_EQ(r->setting(SETTING_local_echo) != 0, checked(28));
  mw->menus().run_menu_command(8);
  EXPECT_EQ(1, r->setting(SETTING_current_layout));
  EXPECT_TRUE(checked(8));
  mw->menus().run_menu_command(20);
  EXPECT_EQ(2, r->setting(SETTING_group_status_display));
  EXPECT_TRUE(checked(20));
  mw->menus().run_menu_command(43);  // Purple background
  EXPECT_EQ(80, r->setting(SETTING_current_background_theme));
  EXPECT_TRUE(checked(43));
  mw->menus().run_menu_command(58);  // Maze3
  EXPECT_EQ(5, r->setting(SETTING_theme_bg_setting));
  mw->menus().run_menu_command(60);
  EXPECT_EQ(1, r->setting(SETTING_current_theme));
  EXPECT_EQ(2, r->setting(SETTING_current_background_theme));
  EXPECT_EQ(3, r->setting(SETTING_theme_bg_setting));
  EXPECT_TRUE(checked(57));
  EXPECT_EQ(0, mw->menus().run_menu_command(110));
}

TEST_F(Menus, FontColoursAnnounceTheScheme)
{
  mw->menus().run_menu_command(64);
  EXPECT_EQ(1, system_config.current_char_cfg->setting(SETTING_font_colors_setting));
  EXPECT_NE(std::string::npos, said.find("\n\nFuture text will now use bright ansi colors.\n\n")) << said;
  mw->menus().run_menu_command(62);
  EXPECT_EQ(2, system_config.current_char_cfg->setting(SETTING_font_colors_setting));
  EXPECT_NE(std::string::npos, said.find("ZMud-style ansi colors"));
}

// The size steps stay within the sizes a record keeps (FONT_SIZE_MIN to
// FONT_SIZE_MAX), so a size the player reaches is one a restart shows.
TEST_F(Menus, FontSizeStepsStayWithinWhatARecordKeeps)
{
  struct
  {
    int from;
    int bigger;  // 1 Bigger Font, 0 Smaller Font
    int to;
  } rows[] = {
      {4, 0, 3}, {3, 0, 3}, {3, 1, 4}, {149, 1, 150}, {150, 1, 150}, {150, 0, 149},
  };
  for (const auto &row : rows)
  {
    SCOPED_TRACE(std::to_string(row.from) + (row.bigger ? " bigger" : " smaller"));
    text_font_size = row.from;
    if (row.bigger)
      mw->menus().view().font_bigger();
    else
      mw->menus().view().font_smaller();
    EXPECT_EQ(row.to, text_font_size);
  }
  text_font_size = 8;
}

// A font handed back by a dialog is used only with a face and a size the
// steps reach and a record keeps.
TEST_F(Menus, OnlyAFontWithAFaceAndAKeptSizeIsAChoice)
{
  struct
  {
    const char *face;
    int size;
    int choice;
  } rows[] = {
      {"DejaVu Sans Mono", 2, 0}, {"DejaVu Sans Mono", 3, 1}, {"DejaVu Sans Mono", 4, 1},
      {"DejaVu Sans Mono", 150, 1}, {"DejaVu Sans Mono", 151, 0}, {"", 10, 0},
  };
  for (const auto &row : rows)
  {
    SCOPED_TRACE(std::string(row.face) + " " + std::to_string(row.size));
    wxFont font(wxFontInfo(10).FaceName(row.face));
    font.SetPointSize(row.size);
    // No face: a font whose description names no family is still a font
    // (the toolkit's own SetFaceName would refuse the empty name and leave
    // an invalid font, which is another row's case).
    if (!*row.face)
    {
      wxNativeFontInfo info(*font.GetNativeFontInfo());
      info.SetFaceName(wxString());
      font.SetNativeFontInfo(info);
    }
    ASSERT_TRUE(font.IsOk());
    EXPECT_EQ(row.choice, view_commands::font_is_choice(font)) << font.GetNativeFontInfoDesc();
  }
  EXPECT_EQ(0, view_commands::font_is_choice(wxFont()));
}

TEST_F(Menus, InputAndChannelHeightLimits)
{
  VConfig *r = system_config.current_char_cfg;
  r->set_setting(SETTING_input_height, 30);
  mw->menus().view().input_height_smaller();
  EXPECT_EQ(24, r->setting(SETTING_input_height));
  mw->menus().view().input_height_bigger();
  EXPECT_EQ(36, r->setting(SETTING_input_height));
  r->set_setting(SETTING_channel_window_height, 78);
  mw->menus().view().channel_height_bigger();
  EXPECT_EQ(80, r->setting(SETTING_channel_window_height));
  r->set_setting(SETTING_channel_window_height, 12);
  mw->menus().view().channel_height_smaller();
  EXPECT_EQ(10, r->setting(SETTING_channel_window_height));
}

TEST_F(Menus, DockedMapShowsAHiddenAutomap)
{
  VConfig *r = system_config.current_char_cfg;
  r->set_setting(SETTING_automap_display, 0);
  int docked = r->setting(SETTING_automap_docked);
  mw->menus().view().menu_toggle_docked_map();
  EXPECT_EQ(1, r->setting(SETTING_automap_display));
  EXPECT_EQ(!docked, r->setting(SETTING_automap_docked));
  EXPECT_TRUE(checked(69));
  EXPECT_EQ(r->setting(SETTING_automap_docked) != 0, checked(70));
  EXPECT_TRUE(item(74)->IsEnabled());
  mw->menus().view().toggle_automap();
  EXPECT_EQ(0, r->setting(SETTING_automap_display));
  EXPECT_FALSE(item(74)->IsEnabled());
}

TEST_F(Menus, ConfigTagsTakeTheSetterPath)
{
  VConfig *r = system_config.current_char_cfg;
  mw->session().set_status_report_pending(0);
  mw->menus().panel_config().config_cmd_process("HINT_BUTTONS DISABLE");
  EXPECT_EQ(0, r->setting(SETTING_hint_button_enable));
  EXPECT_FALSE(checked(11));
  EXPECT_EQ(1, mw->session().status_report_pending());
  mw->menus().panel_config().config_cmd_process("direction_buttons enable");
  EXPECT_EQ(1, r->setting(SETTING_direction_button_enable));
  EXPECT_TRUE(checked(12));
  mw->menus().panel_config().config_cmd_process("status_bar disable");
  EXPECT_EQ(0, r->setting(SETTING_hpbar_enable));
  mw->menus().panel_config().config_cmd_process("status_bar flash");
  EXPECT_EQ(1, r->setting(SETTING_hpbar_enable));
  // Enabling a shown automap changes nothing and raises no report.
  r->set_setting(SETTING_automap_display, 1);
  mw->session().set_status_report_pending(0);
  mw->menus().panel_config().config_cmd_process("automap enable");
  EXPECT_EQ(0, mw->session().status_report_pending());
  mw->menus().panel_config().config_cmd_process("automap disable");
  EXPECT_EQ(0, r->setting(SETTING_automap_display));
  EXPECT_FALSE(checked(69));
  // Words a panel does not take change nothing.
  mw->menus().panel_config().config_cmd_process("exp_bar flash");
  mw->menus().panel_config().config_cmd_process("popup_buttons");
  mw->menus().panel_config().config_cmd_process(nullptr);
  EXPECT_EQ(1, r->setting(SETTING_exp_display));
  EXPECT_EQ(1, r->setting(SETTING_popup_display));
}

TEST_F(Menus, KeyboardHelpHasTheFunctionKeyLineOnlyWhilePlaying)
{
  mw->menus().help().show_keyboard_help();
  EXPECT_EQ(19u, help_lines(said.text())) << said;
  EXPECT_EQ(std::string::npos, said.find("F1-F12"));
  EXPECT_EQ(2u, count_of(said.text(), "\n=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=") +
                    count_of(said.text(), "\n=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-="));
  said.clear();
  mw->session().set_game_state(GAME_STATE_PLAYING);
  mw->menus().help().show_keyboard_help();
  EXPECT_EQ(20u, help_lines(said.text()));
  size_t shift = said.find("Control-Shift 1-9"), f = said.find("F1-F12"), up = said.find("Up/Down");
  EXPECT_TRUE(shift < f && f < up) << said;
  mw->session().set_game_state(GAME_STATE_NOT_LOGGED_IN);
}

TEST_F(Menus, VersionAndHelpWhileDisconnected)
{
  mw->menus().help().show_version();
  EXPECT_NE(std::string::npos, said.find("\nBrenmoor Client Version: 1.097-gtk-rc4"));
  EXPECT_EQ(std::string::npos, said.find("Launcher Version"));
  EXPECT_NE(std::string::npos, said.find(std::string("\nClient config directory:   ") +
                                         zorv_client_get_config_directory()));
  EXPECT_NE(std::string::npos, said.find("\nUnable to retrieve server version."));
  said.clear();
  mw->menus().run_menu_command(77);
  EXPECT_NE(std::string::npos, said.find("\nYou must be connected to the server to view the in-game help."));
  EXPECT_NE(std::string::npos, said.find("\n(The on-line help is the same, you could try there instead.)"));
}

TEST_F(Menus, ConnectionFlowsWhileDisconnected)
{
  mw->menus().run_menu_command(2);
  EXPECT_NE(std::string::npos, said.find("\nYou are not connected to the server.\n"));
  said.clear();
  mw->menus().run_menu_command(1);
  EXPECT_EQ(std::string::npos, said.find("already connected"));
  mw->menus().run_menu_command(4);
  EXPECT_EQ(MW_SHUTDOWN_TICKS, mw->timers().shutdown_countdown());
  mw->timers().set_shutdown_countdown(0);
  mw->menus().run_menu_command(5);
  EXPECT_EQ(MW_SHUTDOWN_TICKS, mw->timers().shutdown_countdown());
  mw->timers().set_shutdown_countdown(0);
  // The close request asks the same question.
  mw->window().Close(false);
  EXPECT_EQ(MW_SHUTDOWN_TICKS, mw->timers().shutdown_countdown());
  mw->timers().set_shutdown_countdown(0);
  // The connection the Connect item started goes with the test: a socket
  // left in the process would meet the next test.
  mw->session().disconnect("test over");
  EXPECT_TRUE(sockets_drained());
}

TEST_F(Menus, DialogsAreBuiltHiddenWithTheirButtons)
{
  struct
  {
    wxDialog *dialog;
    const char *title;
    const char *ok;
    const char *no;
  } cases[] = {{mw->menus().file().newbie_quit_dialog(), "Quit Brenmoor?", "Save and &Quit", nullptr},
               {mw->menus().file().save_quit_dialog(), "Save and Leave Brenmoor?", "&Save and Quit", nullptr},
               {mw->menus().file().pgm_exit_dialog(), "Logoff Warning", "&Logoff", "&Exit Program"},
               {mw->menus().file().newbie_disconnect_dialog(), "Disconnect Warning", "&Disconnect", nullptr},
               {mw->menus().file().disconnect_dialog(), "Disconnect Warning", "&Logoff", "&Disconnect"}};
  for (const auto &c : cases)
  {
    ASSERT_NE(nullptr, c.dialog);
    EXPECT_FALSE(c.dialog->IsShown());
    EXPECT_EQ(c.title, c.dialog->GetTitle());
    EXPECT_EQ("dialog", c.dialog->GetName());
    wxWindow *ok = c.dialog->FindWindow(wxID_OK);
    ASSERT_NE(nullptr, ok);
    EXPECT_EQ(c.ok, ok->GetLabel());
    // OK is the default button: Return and the keypad's Enter press it
    // wherever the keyboard is in the dialog.
    EXPECT_EQ(ok, c.dialog->GetDefaultItem());
    wxWindow *no = c.dialog->FindWindow(wxID_NO);
    EXPECT_EQ(c.no != nullptr, no != nullptr);
    if (c.no && no)
    {
      EXPECT_EQ(c.no, no->GetLabel());
    }
    ASSERT_NE(nullptr, c.dialog->FindWindow(wxID_CANCEL));
    EXPECT_EQ("&Cancel", c.dialog->FindWindow(wxID_CANCEL)->GetLabel());
  }
}

TEST_F(Menus, DialogButtonsSendTheirLinesInOrder)
{
  wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
  wx_center_on_parent(&mw->window(), mw->menus().file().disconnect_dialog());
  EXPECT_TRUE(mw->menus().file().disconnect_dialog()->IsShown());
  static_cast<zorv_disconnect_dialog *>(mw->menus().file().disconnect_dialog())->logoff_handler(press);
  EXPECT_FALSE(mw->menus().file().disconnect_dialog()->IsShown());
  static_cast<zorv_newbie_quit_dialog *>(mw->menus().file().newbie_quit_dialog())->quit_handler(press);
  EXPECT_EQ(MW_SHUTDOWN_TICKS, mw->timers().shutdown_countdown());
  mw->timers().set_shutdown_countdown(0);
  static_cast<zorv_pgm_exit_dialog *>(mw->menus().file().pgm_exit_dialog())->quit_handler(press);
  EXPECT_EQ(MW_SHUTDOWN_TICKS, mw->timers().shutdown_countdown());
  mw->timers().set_shutdown_countdown(0);
}

// The connection dropped while the disconnect dialog was up: "&Logoff"
// says so and closes the dialog instead of leaving the program.
TEST_F(Menus, DisconnectDialogLogoffWithoutConnectionOnlySaysSo)
{
  ASSERT_FALSE(mw->session().is_connected());
  wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
  wx_center_on_parent(&mw->window(), mw->menus().file().disconnect_dialog());
  static_cast<zorv_disconnect_dialog *>(mw->menus().file().disconnect_dialog())->logoff_handler(press);
  EXPECT_FALSE(mw->menus().file().disconnect_dialog()->IsShown());
  EXPECT_EQ(0, mw->timers().shutdown_countdown());
  EXPECT_NE(std::string::npos, said.find("\nYou are not connected to the server.\n")) << said;
}

// The log goes to the file the dialog named, not to its 7-bit form; the
// messages show the 7-bit form.
TEST_F(Menus, SaveLogfileWritesThePathTheDialogReturned)
{
  temp_dir dir;
  std::string accented = dir.path() + "/Caf\xc3\xa9", plain = dir.path() + "/Cafe";
  ASSERT_EQ(0, mkdir(accented.c_str(), 0700));
  ASSERT_EQ(0, mkdir(plain.c_str(), 0700));
  mw->panels().make_main_output();
  mw->menus().file().menu_save_logfile_to(wxString::FromUTF8((accented + "/mylog.html").c_str()), 0);
  EXPECT_NE(std::string::npos, read_file(accented + "/mylog.html").find("<html")) << read_file(accented + "/mylog.html");
  EXPECT_NE(0, access((plain + "/mylog.html").c_str(), F_OK));
  EXPECT_NE(std::string::npos, said.find("\n\nHTML log saved to file '" + plain + "/mylog.html'.\n\n")) << said;

  said.clear();
  mw->menus().file().menu_save_logfile_to(wxString::FromUTF8((dir.path() + "/missing/x.txt").c_str()), 1);
  EXPECT_NE(std::string::npos,
            said.find("\n\nError - unable to save file '" + dir.path() + "/missing/x.txt': no new file can be made in its "
                      "folder: No such file or directory.\nLogfile was not saved!"))
      << said;
}

TEST_F(Menus, EventTablesKeepTheirDesignedCounts)
{
  EXPECT_EQ(137, count_entries(&mw->window()));
  EXPECT_EQ(1, count_entries(mw->menus().file().newbie_quit_dialog()));
  EXPECT_EQ(1, count_entries(mw->menus().file().save_quit_dialog()));
  EXPECT_EQ(2, count_entries(mw->menus().file().pgm_exit_dialog()));
  EXPECT_EQ(1, count_entries(mw->menus().file().newbie_disconnect_dialog()));
  EXPECT_EQ(2, count_entries(mw->menus().file().disconnect_dialog()));
  // No entry for id 110; 111 goes to the popup manager's handler.
  const wxEventTable *table = table_peek::of(&mw->window());
  int menu_entries = 0;
  for (int i = 0; table->entries[i].m_fn; i++)
    if (table->entries[i].m_eventType == wxEVT_MENU)
    {
      menu_entries++;
      EXPECT_NE(110, table->entries[i].m_id);
    }
  EXPECT_EQ(110, menu_entries);
}

TEST_F(Menus, BackgroundRepeatsAndOnlyGrows)
{
  mw->window().rebuild_background(1);
  ASSERT_NE(nullptr, mw->window().background_bitmap());
  EXPECT_EQ(0, mw->window().background_size().GetWidth() % 256);
  EXPECT_EQ(0, mw->window().background_size().GetHeight() % 256);
  zorv_bitmap *first = mw->window().background_bitmap();
  zorv_bitmap copy(*first);
  int width = mw->window().background_size().GetWidth();
  mw->window().rebuild_background(0);  // nothing changed
  EXPECT_EQ(first, mw->window().background_bitmap());
  mw->window().SetClientSize(300, 200);
  mw->window().rebuild_background(0);  // smaller: kept
  EXPECT_EQ(first, mw->window().background_bitmap());
  mw->window().rebuild_background(1);
  EXPECT_EQ(width + 256, mw->window().background_size().GetWidth());
  // The same picture again, pixel for pixel, in every style.
  for (int style : {0, 1, 2, 3, 4, 5})
  {
    zorv_bitmap a(512, 256), b(512, 256);
    paint_background(&a, style);
    paint_background(&b, style);
    wxImage ia = a.ConvertToImage(), ib = b.ConvertToImage();
    EXPECT_EQ(0, memcmp(ia.GetData(), ib.GetData(), 512 * 256 * 3)) << style;
  }
  // Maze2 is not all black; None is.
  zorv_bitmap none(256, 256), maze(256, 256);
  paint_background(&none, 0);
  paint_background(&maze, 3);
  wxImage in = none.ConvertToImage(), im = maze.ConvertToImage();
  long lit_none = 0, lit_maze = 0;
  for (int i = 0; i < 256 * 256 * 3; i++)
  {
    lit_none += in.GetData()[i] != 0;
    lit_maze += im.GetData()[i] != 0;
  }
  EXPECT_EQ(0, lit_none);
  EXPECT_GT(lit_maze, 1000);
}

// In a tall window the "Bubbles" row seeds pass 2^31: they wrap as the
// generator expects (the sanitizer build stops on a signed overflow), and the
// picture's top is the one a smaller window shows.
TEST_F(Menus, BubblesInATallWindow)
{
  zorv_bitmap tall(1000, 1700), short_one(1000, 1024);
  paint_background(&tall, BACKGROUND_STYLE_BUBBLES);
  paint_background(&short_one, BACKGROUND_STYLE_BUBBLES);
  wxImage it = tall.ConvertToImage(), is = short_one.ConvertToImage();
  EXPECT_EQ(0, memcmp(it.GetData(), is.GetData(), 1000 * 1000 * 3));
  long lit_bottom = 0;
  for (long i = 1000L * 1600 * 3; i < 1000L * 1700 * 3; i++)
    lit_bottom += it.GetData()[i] != 0;
  EXPECT_GT(lit_bottom, 1000);

  mw->window().SetClientSize(1000, 1700);
  mw->window().rebuild_background(1);
  EXPECT_GE(mw->window().background_size().GetHeight(), 1700);
}

TEST_F(Menus, ClipboardCarriesSevenBitText)
{
  set_clipboard_data(wxString::FromUTF8("caf\xc3\xa9 na\xc3\xafve"));
  wxString out = "unchanged";
  ASSERT_EQ(1, get_clipboard_data(&out));
  EXPECT_EQ("cafe naive", out);
  // The clipboard owns the data until it is cleared.
  wxTheClipboard->UsePrimarySelection(true);
  if (wxTheClipboard->Open())
  {
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
  }
  wxTheClipboard->UsePrimarySelection(false);
}
