/*
 * Checks that owned text keeps an absent value (null) apart from an empty one, gives back its text
 * when set from its own text or a tail of it, keeps the same storage when moved, and gives a copy
 * built from its text storage of its own.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <utility>

#include "owned_text.h"

TEST(OwnedText, AbsentEmptyAndSetAreTold)
{
  zorv_owned_text text;
  EXPECT_EQ(nullptr, text.get());
  text.set("");
  ASSERT_NE(nullptr, text.get());
  EXPECT_STREQ("", text.get());
  text.set("Mono 20");
  EXPECT_STREQ("Mono 20", text.get());
  text.set(nullptr);
  EXPECT_EQ(nullptr, text.get());
  zorv_owned_text made("x");
  EXPECT_STREQ("x", (const char *)made);
  made.clear();
  EXPECT_EQ(nullptr, (const char *)made);
}

TEST(OwnedText, SetFromItsOwnTextAndMove)
{
  zorv_owned_text text("a long enough text");
  // The argument points into the text being replaced, yet the test expects the same text back
  // afterwards.
  text.set(text.get());
  EXPECT_STREQ("a long enough text", text.get());
  text.set(text.get() + 2);  // a tail of its own text
  EXPECT_STREQ("long enough text", text.get());
  const char *held = text.get();
  zorv_owned_text moved = std::move(text);
  EXPECT_EQ(held, moved.get());
  // A copy is its own: changing the source leaves it.
  zorv_owned_text copy(moved.get());
  EXPECT_NE(moved.get(), copy.get());
  moved.set("other");
  EXPECT_STREQ("long enough text", copy.get());
}
