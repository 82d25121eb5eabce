// The one form of a bound that a test asserts on a cost measured in time:
// against a reference measured in the same run, on the same machine, the
// same way, just before. A busy machine slows both alike, so only the
// program's own fault turns the test red. (Work the program counts, its
// ticks and frames, needs no reference: a busy machine makes it smaller.)
#ifndef TESTS_SUPPORT_RELATIVE_BOUND_H
#define TESTS_SUPPORT_RELATIVE_BOUND_H

#include <gtest/gtest.h>

#include <string>

// A factor for a cost of the program's own against a reference that costs
// it little: the sanitizer build checks every byte the program touches and
// slows its own work several times more than the reference's (and than the
// X server and the typing tool, which it does not slow at all).
inline double cost_factor(double plain)
{
#if defined(__SANITIZE_ADDRESS__)
  return plain * 4;
#else
  return plain;
#endif
}

// Holds when measured is at most factor times the reference (a reference
// that was not measured, below 0, fails). The message names both figures:
// EXPECT_TRUE(within_reference("the typed line during the flood", during,
//                              "the same line typed just before it", before, 6)).
inline ::testing::AssertionResult within_reference(const std::string &what, double measured,
                                                   const std::string &reference_what, double reference,
                                                   double factor)
{
  if (reference < 0 || measured < 0)
    return ::testing::AssertionFailure() << what << " (" << measured << ") or its reference, " << reference_what
                                         << " (" << reference << "), was not measured";
  if (measured <= factor * reference)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << " took " << measured << ", more than " << factor << " x "
                                       << reference_what << " (" << reference << ", limit " << factor * reference
                                       << ")";
}

#endif
