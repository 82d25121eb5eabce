// Scan-line polygon fill with an edge table kept on the stack.
#include <algorithm>

#include "debug_log.h"
#include "zorv_bitmap.h"

namespace
{
struct polygon_edge
{
  long long top;
  long long bottom;
  int started;
  double slope;  // dx per scan line
  double x;      // x on the current line
};

// Scan lines further above the surface than this are not walked one by
// one: the edges are moved down to it in one go.
const long long polygon_lead_in = 1024;

// Bubble sort by x that swaps only on a strictly greater x, so equal
// edges keep their order.
void sort_edges(polygon_edge *edges, int n)
{
  for (int pass = 0; pass < n - 1; pass++)
  {
    bool swapped = false;
    for (int i = 0; i < n - 1 - pass; i++)
      if (edges[i].x > edges[i + 1].x)
      {
        std::swap(edges[i], edges[i + 1]);
        swapped = true;
      }
    if (!swapped)
      break;
  }
}

// One edge per point: last to first, then first to second and so on;
// horizontal edges are left out. Returns the number of edges.
int build_edges(int count, const zorv_point *points, long long xo, long long yo, polygon_edge *edges,
                long long *first_line, long long *last_line)
{
  int n = 0;
  *first_line = *last_line = points[count - 1].y + yo;
  for (int i = 0; i < count; i++)
  {
    const zorv_point &a = points[(i + count - 1) % count];
    const zorv_point &b = points[i];
    long long ax = a.x + xo, ay = a.y + yo, bx = b.x + xo, by = b.y + yo;
    if (ay == by)
      continue;
    if (ay > by)
    {
      std::swap(ax, bx);
      std::swap(ay, by);
    }
    edges[n] = polygon_edge{ay, by, 0, (double)(bx - ax) / (double)(by - ay), (double)ax};
    *first_line = std::min(*first_line, ay);
    *last_line = std::max(*last_line, by);
    n++;
  }
  return n;
}

// Drops edges that end at or above the line and moves the others down one line.
int advance_edges(polygon_edge *edges, int n, long long y)
{
  int kept = 0;
  for (int i = 0; i < n; i++)
  {
    if (edges[i].bottom <= y)
      continue;
    if (edges[i].top <= y)
    {
      edges[i].top = y + 1;
      edges[i].x += edges[i].slope;
    }
    edges[kept++] = edges[i];
  }
  sort_edges(edges, kept);
  return kept;
}

// The state the edges would have at the start of line `to` after walking
// every line before it: each edge counts from the line below its top.
int skip_lines(polygon_edge *edges, int n, long long to)
{
  int kept = 0;
  for (int i = 0; i < n; i++)
  {
    if (edges[i].bottom < to)
      continue;
    if (edges[i].top < to)
    {
      edges[i].started = 1;
      edges[i].x += edges[i].slope * (double)(to - edges[i].top);
      edges[i].top = to;
    }
    edges[kept++] = edges[i];
  }
  sort_edges(edges, kept);
  return kept;
}

// The next edge from *i on that has already started on an earlier line;
// edges reached for the first time are marked started and passed over.
int next_started_edge(polygon_edge *edges, int n, long long y, int *i)
{
  for (; *i < n; (*i)++)
  {
    polygon_edge &e = edges[*i];
    if (e.top > y)
      continue;
    if (!e.started)
    {
      e.started = 1;
      continue;
    }
    return (*i)++;
  }
  return -1;
}

long long span_end(double x, int width)
{
  // Clamped first: a far-off x must not overflow the conversion.
  return (long long)std::max(-1.0, std::min(x, (double)width));
}
}  // namespace

void zorv_bitmap::DrawPolygon(int count, const zorv_point *points, int x_offset, int y_offset,
                              const rgb_color &outline, const rgb_color &fill)
{
  if (count < 3)
  {
    if (zorv_get_log_level() > 0)
      zorv_client_debug_log("Error in zorv_bitmap::DrawPolygon(), only got %d points, need a minimum of 3.\n", count);
    return;
  }
  if (count >= ZORV_POLYGON_MAX_POINTS)
  {
    if (zorv_get_log_level() > 0)
      zorv_client_debug_log("Error in zorv_bitmap::DrawPolygon(), got %d points, max is %d.\n", count,
                            ZORV_POLYGON_MAX_POINTS);
    return;
  }
  if (!points)
    return;
  polygon_edge edges[ZORV_POLYGON_MAX_POINTS - 1];
  long long first_line, last_line;
  int n = build_edges(count, points, x_offset, y_offset, edges, &first_line, &last_line);
  sort_edges(edges, n);
  if (first_line < -polygon_lead_in)
  {
    n = skip_lines(edges, n, -polygon_lead_in);
    first_line = -polygon_lead_in;
  }
  last_line = std::min(last_line, (long long)GetHeight() - 1);
  int width = GetWidth();
  for (long long y = first_line; y <= last_line; y++)
  {
    int i = 0;
    for (;;)
    {
      int left = next_started_edge(edges, n, y, &i);
      if (left < 0)
        break;
      int right = next_started_edge(edges, n, y, &i);
      if (right < 0)
      {
        if (left < n - 1 && zorv_get_log_level() > 1)
          zorv_client_debug_log("Error in DrawPolygon(), unclosed poly for draw line?\n");
        break;
      }
      line(span_end(edges[left].x, width), y, span_end(edges[right].x, width), y, fill);
    }
    n = advance_edges(edges, n, y);
  }
  long long xo = x_offset, yo = y_offset;
  line(points[0].x + xo, points[0].y + yo, points[count - 1].x + xo, points[count - 1].y + yo, outline);
  for (int i = 1; i < count; i++)
    line(points[i].x + xo, points[i].y + yo, points[i - 1].x + xo, points[i - 1].y + yo, outline);
}
