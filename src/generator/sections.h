#pragma once

#include "store/text_file.h"
#include "store/working_files.h"

namespace quorvex::generator {

// One writer per section. Each begins with its own empty line and reads its working file
// from the first record to the last.
void writeCfgModels(const store::WorkingPaths& paths, store::LineSink& out);
void writeCfgVehicles(const store::WorkingPaths& paths, store::LineSink& out);
void writeCfgSounds(const store::WorkingPaths& paths, store::LineSink& out);
void writeCfgMusic(const store::WorkingPaths& paths, store::LineSink& out);
void writeCfgAmmo(const store::WorkingPaths& paths, store::LineSink& out);
void writeCfgWeapons(const store::WorkingPaths& paths, store::LineSink& out);

} // namespace quorvex::generator
