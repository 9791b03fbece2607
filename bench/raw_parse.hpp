#pragma once
// What the ratios of the benchmarks are measured against: Boost.JSON's raw parse of a text into a
// monotonic resource, and the median of a series of timings.
#include <benchmark/benchmark.h>

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parse.hpp>

#include <algorithm>
#include <string_view>
#include <vector>

namespace lv::bench {

inline void RawParse(std::string_view text) {
  boost::json::monotonic_resource resource;
  boost::json::value v = boost::json::parse(text, &resource);
  benchmark::DoNotOptimize(v);
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace lv::bench
