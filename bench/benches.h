/*
 * Declares the functions that register each group of benchmarks before the run starts.
 */
#pragma once

namespace quorvex::bench {

void registerRecordBenchmarks();
void registerGenerationBenchmarks();
void registerWindowBenchmarks();
void registerCheckerBenchmarks();
void registerOpenBenchmarks();

} // namespace quorvex::bench
