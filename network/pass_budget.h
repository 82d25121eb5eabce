#ifndef NETWORK_PASS_BUDGET_H
#define NETWORK_PASS_BUDGET_H

#include <stdint.h>

// How long one main-loop pass may spend taking in received data. A pass
// reads and unpacks until its budget is used and leaves the rest waiting
// for the next pass, so a flood runs as fast as it can be parsed while the
// program still gets back to its window (painting, keys) between passes.
// Every pass hands on at least one packet of each connection, whatever the
// budget, so a slow packet cannot stop the stream.

// The client's tick is 20 ms: 15 ms of taking in leaves the rest for the
// tick's other work and for painting.
#define PASS_BUDGET_DEFAULT_USECONDS 15000

void pass_budget_set(int microseconds);
int pass_budget_get();
// The pass begins now: the budget is measured from here.
void pass_budget_start();
// The pass is over: outside a pass (tests, tools that pump by hand)
// nothing is limited.
void pass_budget_end();
// 1 once the current pass has used its budget.
int pass_budget_spent();
// Monotonic clock, microseconds.
int64_t pass_budget_now();

#endif
