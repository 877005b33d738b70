#pragma once

namespace framework {

// The cooperative scheduler's yield. Corvane runs one thread, so a yield has nothing to hand over to;
// it must never run the event loop, which would re-enter handlers in the middle of a loop.
inline void YieldToScheduler() {}

}  // namespace framework
