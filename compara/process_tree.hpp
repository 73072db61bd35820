// A run's process tree on Linux, as /proc tells it: which processes descend from
// this one.
#pragma once

#include <vector>

namespace compara {

// How the processes are found: `numbers` tries each number from the first to
// the last; `listing` reads the whole listing of /proc, the plain way; `fastest`
// is the first where the numbers are few, the second where they are not.
enum class process_scan { fastest, numbers, listing };

// Every process that descends from this one and was made from the run's first,
// `root`, to the last number given out, `last`; where the numbers have wrapped
// since `root` (`last` is 0), whatever its number.
std::vector<int> descendants(int root, int last, process_scan scan);

}  // namespace compara
