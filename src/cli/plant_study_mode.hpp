#pragma once
// The study of a plant file: --report FILE.toml with --sweep KEY=FROM:TO:COUNT or --cases,
// one row per case, each the single run `--report FILE.toml --set KEY=VALUE` of its case.

#include "cli/study_mode.hpp"

namespace heatbal {

// As run_study_mode for a screen file: 0 when every case was calculated, 1 when a case failed
// or a file could not be read, 2 for a usage error (a key the plant does not have or that
// takes no number, a bad case file header).
int run_plant_study_mode(const BatchOptions& options, const StudyStreams& streams);

}  // namespace heatbal
