// On Windows every process a run starts is in the run's job object, which ends
// them all with the run: there are no orphans to take back.
#include "processes.hpp"

namespace compara {

bool keep_orphans() { return true; }

}  // namespace compara
