#pragma once
// Runs a RapidCheck property as a GoogleTest test with a budget: a fixed number of random
// sequences by default, printing the seed so that a failure can be replayed, or rounds of fresh
// seeds for as many minutes as VORAROZ_SOAK_MINUTES asks (a soak by hand).
//
// RapidCheck's own settings apply: RC_PARAMS="seed=123" replays the sequences of that seed,
// RC_PARAMS="max_success=500 max_size=200" runs more and longer ones than the default count.

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace voraroz::testing {

/// The minutes VORAROZ_SOAK_MINUTES asks for, 0 when it is not set.
inline double SoakMinutes() {
  const char* minutes = std::getenv("VORAROZ_SOAK_MINUTES");
  return minutes ? std::atof(minutes) : 0.0;
}

/// Checks `testable` (a RapidCheck property) `sequences` times with sequences of at most
/// `maxSize` steps, or for VORAROZ_SOAK_MINUTES minutes; a failure fails the current test with
/// RapidCheck's shrunk counterexample and the seed to replay it.
template <typename Testable>
void CheckRandomSequences(Testable&& testable, int sequences, int maxSize) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  rc::detail::TestMetadata metadata;
  metadata.id = std::string(test->test_suite_name()) + "/" + test->name();
  metadata.description = test->name();

  // RC_PARAMS wins where it names a setting; otherwise the budget given here.
  rc::detail::TestParams params = rc::detail::configuration().testParams;
  const char* settings = std::getenv("RC_PARAMS");
  if (!settings || !std::strstr(settings, "max_success")) params.maxSuccess = sequences;
  if (!settings || !std::strstr(settings, "max_size")) params.maxSize = maxSize;

  const double minutes = SoakMinutes();
  const auto start = std::chrono::steady_clock::now();
  long long passed = 0;
  for (int round = 0;; ++round) {
    std::cout << "[ sequences ] " << metadata.id << ": " << params.maxSuccess
              << " sequences of at most " << params.maxSize << " steps, seed " << params.seed
              << " (replay with RC_PARAMS=\"seed=" << params.seed << "\")" << std::endl;
    const rc::detail::TestResult result =
        rc::detail::checkTestable(std::forward<Testable>(testable), metadata, params);
    if (!result.template is<rc::detail::SuccessResult>()) {
      std::ostringstream message;
      rc::detail::printResultMessage(result, message);
      FAIL() << message.str() << "\nseed " << params.seed << " (replay with RC_PARAMS=\"seed="
             << params.seed << " max_success=" << params.maxSuccess
             << " max_size=" << params.maxSize << "\")";
    }
    passed += params.maxSuccess;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60;
    if (elapsed >= minutes) break;
    std::cout << "[ sequences ] " << passed << " passed after " << elapsed << " minutes" << std::endl;
    // The next round with a seed of its own.
    params.seed = params.seed * 6364136223846793005ULL + 1442695040888963407ULL;
  }
  std::cout << "[ sequences ] " << passed << " sequences passed" << std::endl;
}

}  // namespace voraroz::testing
