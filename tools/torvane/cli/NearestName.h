// The hint of an unknown option: the known name nearest to a mistyped one.
#pragma once

#include <string>
#include <vector>

namespace Torvane {
namespace Command {

// The name of `names` closest to `word` by edits (a character added, taken
// away, changed, or two neighbours swapped), counted on what follows the
// leading dashes; "" when none is close enough to be the one meant: one edit
// for up to five characters, two for longer, none for two or fewer. Of
// equally near names, the first.
std::string NearestName(const std::string& word, const std::vector<std::string>& names);

} // namespace Command
} // namespace Torvane
