#pragma once

namespace quorvex::bench {

void registerRecordBenchmarks();
void registerGenerationBenchmarks();
void registerWindowBenchmarks();

} // namespace quorvex::bench
