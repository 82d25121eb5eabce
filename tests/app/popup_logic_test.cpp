// The window-free logic of the popup windows: "window_create" payloads and
// text sizes beyond any screen.
#include <gtest/gtest.h>

#include "popup_manager.h"
#include "popup_window.h"

// Payloads are a name, a title, a "columns rows" line and a command, and each line must end in a
// newline: "look" with its newline is accepted.
TEST(PopupLogic, WindowCreatePayloads)
{
  popup_create_request r;
  ASSERT_EQ(POPUP_CREATE_OK, parse_window_create("chat\nChat\n80 20\nlook\n", &r));
  EXPECT_STREQ("chat", r.name.text());
  EXPECT_STREQ("Chat", r.title.text());
  EXPECT_STREQ("look", r.command.text());
  EXPECT_EQ(80, r.columns);
  EXPECT_EQ(20, r.rows);
  EXPECT_EQ(0, r.menuonly);

  // When a line is left without its newline, the error names the first field not completed.
  // Without the final newline, "look" gives POPUP_CREATE_NO_COMMAND, and "chat" alone gives
  // POPUP_CREATE_NO_NAME.
  EXPECT_EQ(POPUP_CREATE_NO_COMMAND, parse_window_create("chat\nChat\n80 20\nlook", &r));
  EXPECT_EQ(POPUP_CREATE_NO_NAME, parse_window_create("chat", &r));
  EXPECT_EQ(POPUP_CREATE_NO_TITLE, parse_window_create("chat\nChat", &r));
  EXPECT_EQ(POPUP_CREATE_NO_SIZE, parse_window_create("a\nb\n1 1", &r));
  EXPECT_STREQ("Error in zorv_popup_manager::create_window(), no command.\n",
               popup_create_error_text(POPUP_CREATE_NO_COMMAND));

  // A line after the command holds flag words matched without regard to case, and unknown words
  // such as "other" are skipped. An empty command is accepted, and the size line "  7" gives 7
  // columns and 0 rows.
  ASSERT_EQ(POPUP_CREATE_OK, parse_window_create("a\nb\n  7\n\nNoScroll nowrap MENUONLY other", &r));
  EXPECT_EQ(7, r.columns);
  EXPECT_EQ(0, r.rows);  // a missing row count
  EXPECT_EQ(1, r.noscroll);
  EXPECT_EQ(1, r.nowrap);
  EXPECT_EQ(1, r.menuonly);
  // Sizes outside the range are clamped, so 99999999999 columns becomes 1000 and -4 rows becomes
  // 0.
  ASSERT_EQ(POPUP_CREATE_OK, parse_window_create("a\nb\n99999999999 -4\n\n", &r));
  EXPECT_EQ(1000, r.columns);
  EXPECT_EQ(0, r.rows);
}

TEST(PopupLogic, TextSizeStaysWithinWhatAScreenShows)
{
  int w, h;
  // Even with no font and a million columns and rows, each side of the result stays within 8192
  // pixels.
  popup_text_size(nullptr, 1000000, 1000000, &w, &h);
  EXPECT_LE(w, 8192);
  EXPECT_LE(h, 8192);
}
