// The automap's map data without a display: the "map" block parser, the
// queue and its backlog, the slide and shake offsets, the effect counter,
// the colour table, the road wobble, the compass sectors and arrows.
#include <gtest/gtest.h>

#include <string>

#include "automap_model.h"
#include "automap_renderer.h"
#include "display_test_support.h"

namespace
{
// A well-formed block: slide letter, 12 + 11 + 12 + 12 + 11 rows, effect.
std::string block(char slide, char effect, const std::string &room_row5 = "")
{
  std::string s(1, slide);
  for (int k = 0; k < 12; k++)
    s += std::string(11, k == 5 ? 'D' : '@') + "\n";  // code 4 walls on row 10
  for (int k = 0; k < 11; k++)
    s += std::string(12, k == 5 ? 'B' : '@') + "\n";  // code 2 doors on row 11
  for (int k = 0; k < 12; k++)
    s += std::string(12, k == 5 ? 'D' : '@') + "\n";  // D1 = 4 on corner row 10
  for (int k = 0; k < 12; k++)
    s += std::string(12, k == 5 ? 'C' : '@') + "\n";  // D2 = 3 on corner row 10
  for (int k = 0; k < 11; k++)
    s += (k == 5 && !room_row5.empty() ? room_row5 : std::string("@@@@")) + "\n";
  s += effect;
  return s;
}

void parse(zorv_automap_model &m, const std::string &s) { m.parse_block(s.data(), (int)s.size()); }

bool same_grid(const zorv_automap_model &a, const zorv_automap_model &b)
{
  for (int r = 0; r < AUTOMAP_GRID; r++)
    for (int c = 0; c < AUTOMAP_GRID; c++)
      if (memcmp(&a.cell(c, r), &b.cell(c, r), sizeof(automap_cell)) != 0)
        return false;
  return true;
}
}  // namespace

TEST(AutomapData, JustASlideLetterLeavesTheGridEmptyAndSlides)
{
  zorv_automap_model m;
  m.set_cell_size(7);
  m.cell(11, 11).f[2] = 5;
  parse(m, "A");
  for (int r = 0; r < AUTOMAP_GRID; r++)
    for (int c = 0; c < AUTOMAP_GRID; c++)
      for (int f = 0; f < 5; f++)
        ASSERT_EQ(0, m.cell(c, r).f[f]);
  EXPECT_EQ(0, m.dx());
  EXPECT_EQ(14, m.dy());
  EXPECT_EQ(0, m.effect_code());
  EXPECT_EQ(0, m.effect_counter());
  EXPECT_EQ(1, m.animating());
}

TEST(AutomapData, SlideLettersGiveTheirOffsets)
{
  const struct
  {
    char letter;
    int dx, dy;
  } cases[] = {{'A', 0, 18}, {'B', -18, 0}, {'C', 0, -18}, {'D', 18, 0}, {'E', -18, 18},
               {'F', -18, -18}, {'G', 18, -18}, {'H', 18, 18}, {'I', 0, 0}, {'@', 0, 0}};
  for (const auto &c : cases)
  {
    zorv_automap_model m;
    m.set_cell_size(9);
    parse(m, block(c.letter, '@'));
    EXPECT_EQ(c.dx, m.dx()) << c.letter;
    EXPECT_EQ(c.dy, m.dy()) << c.letter;
  }
}

TEST(AutomapData, EverySectionLandsInItsCells)
{
  zorv_automap_model m;
  // Room (11, 11) as group 5 of row 5: sector 3, flags 2, seed 9, f3 1.
  std::string rooms = std::string(20, '@') + "CBIA";
  parse(m, block('@', 'B', rooms));
  EXPECT_EQ(4, m.cell(1, 10).f[4]);   // section 1 row 5
  EXPECT_EQ(4, m.cell(21, 10).f[4]);
  EXPECT_EQ(0, m.cell(1, 8).f[4]);
  EXPECT_EQ(2, m.cell(0, 11).f[4]);   // section 2 row 5
  EXPECT_EQ(2, m.cell(22, 11).f[4]);
  EXPECT_EQ(4 | (3 << 16), m.cell(10, 10).f[4]);  // corners: D1 and D2
  const automap_cell &room = m.cell(11, 11);
  EXPECT_EQ(3, room.f[0]);
  EXPECT_EQ(2, room.f[1]);
  EXPECT_EQ(9, room.f[2]);
  EXPECT_EQ(1, room.f[3]);
  EXPECT_EQ(0, m.cell(9, 11).f[2]);
  EXPECT_EQ(2, m.effect_code());
  EXPECT_EQ(9, m.effect_counter());
}

TEST(AutomapData, OverlongRowsAreCutAndLogged)
{
  captured_log log(2);
  zorv_automap_model m;
  std::string s = "@" + std::string(11, 'A') + "Z\n";  // 12 characters in row 0
  parse(m, s);
  EXPECT_EQ(1, m.cell(21, 0).f[4]);
  EXPECT_NE(std::string::npos,
            log.text().find("Error in zorv_automap_renderer::display_socket_data() - bogus char '90' found in section 1."));
  // The text ended in row 1: reported with code 0, later sections empty.
  EXPECT_NE(std::string::npos, log.text().find("bogus char '0' found in section 1."));
}

TEST(AutomapData, ShortRoomGroupsEndTheRowAndBlankLinesMakeNoRows)
{
  zorv_automap_model m;
  std::string s = block('@', 'A');
  // Blank lines between the rows of section 1 change nothing.
  std::string doubled = s;
  doubled.insert(doubled.find('\n'), "\n\n");
  zorv_automap_model twin;
  parse(m, s);
  parse(twin, doubled);
  EXPECT_TRUE(same_grid(m, twin));
  EXPECT_EQ(1, twin.effect_counter());
  // A group of three characters before the line feed is not taken.
  zorv_automap_model shorter;
  parse(shorter, block('@', '@', "ABCDEFG"));
  EXPECT_EQ(1, shorter.cell(1, 11).f[0]);
  EXPECT_EQ(0, shorter.cell(3, 11).f[0]);
  EXPECT_EQ(0, shorter.cell(3, 11).f[2]);
}

TEST(AutomapData, EmptyOrNullTextsAreHarmless)
{
  zorv_automap_model m;
  m.parse_block(nullptr, 40);
  m.parse_block("", 0);
  m.parse_block("H", -5);  // a bad length reads nothing
  EXPECT_EQ(0, m.dx());
  m.queue_socket_data(nullptr, 10);
  EXPECT_EQ(1, m.queue_length());
  EXPECT_EQ(0, m.queue_front()->length);
}

TEST(AutomapData, QueuedBlocksWaitAndTheBacklogSpeedsUp)
{
  zorv_automap_model m;
  m.set_cell_size(9);
  EXPECT_EQ(1, m.handle_socket_data("A", 1));  // slide of 18 pixels
  EXPECT_EQ(0, m.handle_socket_data("B", 1));
  EXPECT_EQ(0, m.handle_socket_data("C", 1));
  EXPECT_EQ(0, m.handle_socket_data("D", 1));
  EXPECT_EQ(3, m.queue_length());
  // step = (9 + 1 - 1) / 3 = 3: six steps run the slide out.
  int steps = 0, result = 0;
  while ((result = m.animation_step(1)) == 0)
    steps++;
  EXPECT_EQ(5, steps);
  EXPECT_EQ(1, result);
  EXPECT_EQ(-18, m.dx());  // 'B' now shows; two still wait: backlog 1
  EXPECT_EQ(1, m.backlog());
  m.animation_step(1);
  EXPECT_EQ(-14, m.dx());  // the step is 3 + 1
  while (m.animation_step(3) == 0)
  {
  }
  EXPECT_EQ(1, m.queue_length());
  EXPECT_EQ(1, m.backlog());  // exactly one left, backlog not above 1: kept
  while (m.animation_step(3) == 0)
  {
  }
  EXPECT_EQ(0, m.queue_length());
  while (m.animation_step(3) == 0)
  {
  }
  EXPECT_EQ(0, m.animating());
  EXPECT_EQ(0, m.backlog());
  EXPECT_EQ(-1, m.animation_step(3));
}

TEST(AutomapData, AFullQueueKeepsTheNewestBlocks)
{
  zorv_automap_model m;
  m.set_cell_size(9);
  m.handle_socket_data("A", 1);
  // Twenty blocks during the slide, told apart by their slide letter.
  const char letters[] = "ABCDEFGHABCDEFGHABCD";
  for (int i = 0; i < 20; i++)
    m.handle_socket_data(&letters[i], 1);
  EXPECT_EQ(AUTOMAP_QUEUE_MAX, m.queue_length());
  EXPECT_EQ(20 - AUTOMAP_QUEUE_MAX, m.queue_dropped());
  // The ones kept are the last eight, in the order they came.
  std::string shown;
  for (int guard = 0; guard < 10000 && m.animating(); guard++)
    if (m.animation_step(1) == 1)
    {
      int dx = m.dx(), dy = m.dy();
      shown += dx == 0 && dy > 0 ? 'A' : dx < 0 && dy == 0 ? 'B' : dx == 0 && dy < 0 ? 'C'
             : dx > 0 && dy == 0 ? 'D' : dx < 0 && dy > 0 ? 'E' : dx < 0 ? 'F' : dy < 0 ? 'G' : 'H';
    }
  EXPECT_EQ("EFGHABCD", shown);
  EXPECT_EQ(0, m.queue_length());
}

TEST(AutomapData, AnEndlessStreamOfBlocksStaysWithinItsBounds)
{
  zorv_automap_model m;
  m.set_cell_size(399);
  // A block every tick for a long time: the queue never grows past its
  // size and the backlog never past its limit.
  int longest = 0, fastest = 0;
  for (int tick = 0; tick < 100000; tick++)
  {
    for (int k = 0; k < 3; k++)
      m.handle_socket_data("E", 1);
    m.animation_step(2);
    longest = m.queue_length() > longest ? m.queue_length() : longest;
    fastest = m.backlog() > fastest ? m.backlog() : fastest;
  }
  EXPECT_EQ(AUTOMAP_QUEUE_MAX, longest);
  EXPECT_EQ(AUTOMAP_BACKLOG_MAX, fastest);
  m.empty_queue();
  EXPECT_EQ(0, m.queue_length());
  EXPECT_EQ(nullptr, m.queue_front());
}

TEST(AutomapData, LongQueuedTextsAreCut)
{
  captured_log log(2);
  zorv_automap_model m;
  m.walkfail("1");  // a shake runs
  std::string big(5000, 'x');
  m.handle_socket_data(big.data(), (int)big.size());
  ASSERT_EQ(1, m.queue_length());
  EXPECT_EQ(4079, m.queue_front()->length);
  EXPECT_EQ(0, m.queue_front()->text[4079]);
  EXPECT_NE(std::string::npos, log.text().find("queue_socket_data() - automap too big, got len 5000."));
}

TEST(AutomapData, EffectsGrowAndShrink)
{
  zorv_automap_model m;
  m.set_cell_size(5);
  parse(m, block('@', 'B'));
  EXPECT_EQ(9, m.effect_counter());
  m.animation_step(1);
  EXPECT_EQ(8, m.effect_counter());
  zorv_automap_model g;
  parse(g, block('@', 'A'));
  g.hold_backlog(3);
  g.animation_step(1);
  EXPECT_EQ(4, g.effect_counter());
  g.animation_step(1);
  g.animation_step(1);
  EXPECT_EQ(0, g.effect_counter());  // 10 is past 9
}

TEST(AutomapData, WalkFailuresShakeOnlyForGoodValues)
{
  const struct
  {
    const char *text;
    int applies, dx, dy;
  } cases[] = {{"0", 1, 0, -6}, {"1", 1, 6, 0},  {"2", 1, 0, 6},   {"3", 1, -6, 0},  {"4", 1, 6, -6},
               {"5", 1, 6, 6},  {"6", 1, -6, 6}, {"7 x", 1, -6, -6}, {"8", 0, 0, 0},   {"-1", 0, 0, 0},
               {"north", 0, 0, 0}, {"", 0, 0, 0},  {"99999999999999", 0, 0, 0}};
  for (const auto &c : cases)
  {
    zorv_automap_model m;
    m.set_cell_size(9);
    EXPECT_EQ(c.applies, m.walkfail(c.text)) << c.text;
    EXPECT_EQ(c.dx, m.dx()) << c.text;
    EXPECT_EQ(c.dy, m.dy()) << c.text;
  }
  zorv_automap_model m;
  EXPECT_EQ(0, m.walkfail(nullptr));
  parse(m, "A");  // during a slide
  EXPECT_EQ(0, m.walkfail("1"));
  EXPECT_EQ(0, m.dx());
}

TEST(AutomapData, ZoomIsOddWithinRange)
{
  EXPECT_EQ(9, zorv_automap_model::legal_zoom(8 | 1));
  EXPECT_EQ(5, zorv_automap_model::legal_zoom(3));
  EXPECT_EQ(5, zorv_automap_model::legal_zoom(-100));
  EXPECT_EQ(AUTOMAP_MAX_ZOOM, zorv_automap_model::legal_zoom(1 << 30));
  EXPECT_EQ(13, zorv_automap_model::legal_zoom(13));
}

TEST(AutomapData, SectorColours)
{
  automap_sector_colors c = get_sector_colors(2);
  EXPECT_EQ(128, c.base.r);
  EXPECT_EQ(108, c.dark.r);  // 128 * 85 / 100
  EXPECT_EQ(153, c.light.r);
  EXPECT_EQ(108, c.light.g);
  automap_sector_colors fire = get_sector_colors(25);
  EXPECT_EQ(224, fire.dark.r);
  EXPECT_EQ(160, fire.light.g);
  EXPECT_EQ(255, get_sector_colors(31).light.r);  // clamped
  for (int bad : {0, 35, -64, 191})
  {
    automap_sector_colors g = get_sector_colors(bad);
    EXPECT_EQ(64, g.base.g);
    EXPECT_EQ(54, g.dark.g);
    EXPECT_EQ(76, g.light.g);
  }
}

// Both ends of the table: one under, at and one over each bound. The first
// and last sectors have colours of their own; those outside are the grey of
// an unknown sector.
TEST(AutomapData, SectorColoursAtTheTableBounds)
{
  struct row
  {
    int sector;
    rgb_color base;
  } rows[] = {
      {0, {64, 64, 64}},
      {1, {96, 96, 96}},
      {2, {128, 90, 34}},
      {AUTOMAP_SECTOR_COUNT - 1, {128, 128, 128}},
      {AUTOMAP_SECTOR_COUNT, {0, 96, 0}},
      {AUTOMAP_SECTOR_COUNT + 1, {64, 64, 64}},
  };
  for (const row &r : rows)
  {
    SCOPED_TRACE("sector " + std::to_string(r.sector));
    automap_sector_colors c = get_sector_colors(r.sector);
    EXPECT_EQ(r.base.r, c.base.r);
    EXPECT_EQ(r.base.g, c.base.g);
    EXPECT_EQ(r.base.b, c.base.b);
  }
}

TEST(AutomapData, RoadWobbleFollowsItsTable)
{
  int state = 3;
  EXPECT_EQ(1, road_walk_step(&state, 0));  // 3 -> 2
  EXPECT_EQ(2, state);
  EXPECT_EQ(1, road_walk_step(&state, 15));  // 2 -> 3
  EXPECT_EQ(1, road_walk_step(&state, 15));  // 3 -> 4
  EXPECT_EQ(2, road_walk_step(&state, 12));  // 4 -> 6
  EXPECT_EQ(2, road_walk_step(&state, 8));   // 6 -> 6
  EXPECT_EQ(2, road_walk_step(&state, 1));   // 6 -> 5
  EXPECT_EQ(1, road_walk_step(&state, 1));   // 5 -> 3
}

TEST(AutomapData, CompassSectorsAndWords)
{
  int S = 18 * 9 + 3, b = S / 2;
  EXPECT_EQ(0, automap_sector_at(b, b, S, 9));
  EXPECT_EQ(1, automap_sector_at(b + 40, b, S, 9));
  EXPECT_EQ(3, automap_sector_at(b, b + 40, S, 9));
  EXPECT_EQ(5, automap_sector_at(b - 40, b, S, 9));
  EXPECT_EQ(7, automap_sector_at(b, b - 40, S, 9));
  EXPECT_EQ(8, automap_sector_at(b + 30, b - 30, S, 9));
  EXPECT_EQ(AUTOMAP_SECTOR_DOWN, automap_sector_at(S - 2, S - 2, S, 9));
  EXPECT_EQ(AUTOMAP_SECTOR_UP, automap_sector_at(S - 2, 2, S, 9));
  EXPECT_STREQ("east", automap_sector_command(1));
  EXPECT_STREQ("northeast", automap_sector_command(8));
  EXPECT_STREQ("up", automap_sector_command(10));
  EXPECT_EQ(nullptr, automap_sector_command(0));
  EXPECT_EQ(nullptr, automap_sector_command(11));
}

TEST(AutomapData, ArrowPointsUpAndRight)
{
  zorv_point p[7];
  automap_arrow_points(16, 0, p);
  EXPECT_EQ(0, p[0].x);
  EXPECT_EQ(-16, p[0].y);  // the tip
  EXPECT_EQ(16, p[1].x);
  EXPECT_EQ(8, p[3].x);
  EXPECT_EQ(12, p[3].y);
  automap_arrow_points(16, 90, p);
  EXPECT_EQ(16, p[0].x);
  EXPECT_EQ(0, p[0].y);
  EXPECT_EQ(-12, p[3].x);
}
