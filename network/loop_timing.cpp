/*
 * Measures the seconds between successive main-loop passes from the main loop's microsecond clock.
 * An interval beyond stall_threshold in either direction, so a clock that steps back too, goes to
 * the stall-report hook. Each interval also goes into two accumulators that are read and reset
 * independently.
 */
#include "loop_timing.h"

#include "main_loop.h"

namespace
{
class interval_accumulator
{
 public:
  interval_accumulator() { reset(); }

  void reset()
  {
    // The huge start lets the first sample replace it.
    minimum = 1e15;
    maximum = 0;
    sum = 0;
    count = 0;
  }

  void add(double interval)
  {
    if (interval < minimum)
      minimum = interval;
    if (interval > maximum)
      maximum = interval;
    sum += interval;
    count++;
  }

  // With no samples minimum is still the sentinel and maximum 0, so the comparison reports 0 as
  // the minimum instead of 1e15.
  int read(double *min_out, double *max_out, double *average_out)
  {
    int samples = count;
    *min_out = minimum < maximum ? minimum : maximum;
    *max_out = maximum;
    *average_out = samples > 0 ? sum / samples : 0;
    reset();
    return samples;
  }

 private:
  double minimum;
  double maximum;
  double sum;
  int count;
};

double previous_pass = 0;
double stall_threshold = 1.0;
interval_accumulator accumulator_a;
interval_accumulator accumulator_b;

double now_seconds() { return (double)zorv_server_main_useconds() / 1e6; }
}  // namespace

void loop_timing_reset()
{
  accumulator_a.reset();
  accumulator_b.reset();
  previous_pass = now_seconds();
}

void loop_timing_update()
{
  double now = now_seconds();
  double interval = now - previous_pass;
  if (interval > stall_threshold || interval < -stall_threshold)
    zorv_server_main_hooks()->server_main_stall_report(interval);
  accumulator_a.add(interval);
  accumulator_b.add(interval);
  previous_pass = now;
}

int loop_timing_read(double *minimum, double *maximum, double *average)
{
  return accumulator_a.read(minimum, maximum, average);
}

int loop_timing_read_second(double *minimum, double *maximum, double *average)
{
  return accumulator_b.read(minimum, maximum, average);
}
