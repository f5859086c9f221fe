#include "ThreadPolicy.h"

#include "Topology.h"

#include <algorithm>
#include <thread>

namespace step {

int StepThreads(std::int32_t nodeCount, int requested) {
    const std::int32_t blocks = (nodeCount + kBlockNodes - 1) / kBlockNodes;
    int threads = requested;
    if (threads <= 0) {
        // Asked once: the library reads a system file for it, every step otherwise.
        static const int hardware = static_cast<int>(std::thread::hardware_concurrency());
        threads = nodeCount < kThreadedFromNodes
                      ? 1
                      : std::min({std::max(hardware, 1), kMaxAutomaticThreads,
                                  std::max(2, static_cast<int>(blocks / kBlocksPerThread))});
    }
    return std::max(1, std::min(threads, static_cast<int>(blocks)));
}

} // namespace step
