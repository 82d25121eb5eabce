/*
 * Keeps a per-pass budget in microseconds and a monotonic deadline. Start sets the deadline to now
 * plus the budget, and end resets it to INT64_MAX so that spent reads 0.
 */
#include "pass_budget.h"

#include <stdint.h>
#include <time.h>

namespace
{
int budget = PASS_BUDGET_DEFAULT_USECONDS;
int64_t deadline = INT64_MAX;
}  // namespace

void pass_budget_set(int microseconds) { budget = microseconds < 0 ? 0 : microseconds; }

int pass_budget_get() { return budget; }

int64_t pass_budget_now()
{
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (int64_t)now.tv_sec * 1000000 + now.tv_nsec / 1000;
}

void pass_budget_start() { deadline = pass_budget_now() + budget; }

void pass_budget_end() { deadline = INT64_MAX; }

int pass_budget_spent() { return pass_budget_now() >= deadline; }
