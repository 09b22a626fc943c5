#pragma once

namespace quorvex::bench {

void registerRecordBenchmarks();
void registerGenerationBenchmarks();
void registerWindowBenchmarks();
void registerCheckerBenchmarks();

} // namespace quorvex::bench
