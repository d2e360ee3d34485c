// What an interface will miss: for every curve the catalogue would offer it,
// the property profiles its writer asks for that the file lacks or holds only
// as missing values, and what the interface file then holds in their place.
// The requests are the writers' own tables, so this cannot drift from them.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "check/summary_file.h"

namespace curvex::check {

// A profile a writer asks for, and what its file holds without it.
struct ProfileNeed {
  std::string name, phase, basis;
  std::string use;               // where it goes: "card 312", "DEVA records", "DENSITY card"
  std::string when_lacking;      // what the file holds when the toolkit does not find it
  std::string when_all_missing;  // ... when it is found without any value
  // ... when it is found without a value at some points; nothing where the
  // writer takes only the first and last values there are.
  std::string when_missing;
};

// The requests of a writer for a curve of phase state `phase_state` (0 liquid
// only, 1 vapour only, 2 two-phase) on the hot or the cold side; `first_of_side`
// for the first curve of its side, which also gives the process data. D-RAX:
// `application` 1 to 4 (liquid, vapour, two-phase simple, complex).
std::vector<ProfileNeed> WriterNeeds(std::string_view interface_name, int phase_state, bool hot,
                                     bool first_of_side, int application);

// The report of --for on standard output.
void WriteInterfaceNeeds(std::FILE* out, const SummaryFile& file,
                         const std::string& interface_name);

}  // namespace curvex::check
