// CfgModels and CfgVehicles. Their output arrives with the model and vehicle pages; until
// then a ticked section writes nothing.

#include "sections.h"

namespace quorvex::generator {

void writeCfgModels(const store::WorkingPaths&, store::LineSink&) {}

void writeCfgVehicles(const store::WorkingPaths&, store::LineSink&) {}

} // namespace quorvex::generator
