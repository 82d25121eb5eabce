#ifndef NETWORK_LOOP_TIMING_H
#define NETWORK_LOOP_TIMING_H

// Intervals between main-loop passes: a stall report through the
// application's hook when one exceeds the threshold, and two independent
// min/max/average sets for periodic reports.
void loop_timing_reset();
void loop_timing_update();
// Minimum, maximum and average of accumulator A (B for _second); returns
// the number of samples, then resets that accumulator only.
int loop_timing_read(double *minimum, double *maximum, double *average);
int loop_timing_read_second(double *minimum, double *maximum, double *average);

#endif
