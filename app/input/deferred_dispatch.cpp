#include "input/deferred_dispatch.h"

#include <utility>

namespace drovana {

void DeferredDispatch::DispatchInternal(std::int32_t group, std::int32_t pattern) {
  if (deferring_) {
    kept_.push_back({0, group, pattern});
    return;
  }
  dispatch_.DispatchInternal(group, pattern);
}

void DeferredDispatch::DispatchExternal(std::int32_t application, std::int32_t group, std::int32_t pattern) {
  if (deferring_) {
    kept_.push_back({application, group, pattern});
    return;
  }
  dispatch_.DispatchExternal(application, group, pattern);
}

void DeferredDispatch::RunDeferred() {
  deferring_ = false;
  // Taken out first: what runs may wait in a menu, during which another
  // press can defer anew.
  const std::vector<Kept> kept = std::exchange(kept_, {});
  for (const Kept& k : kept) {
    if (k.application == 0) {
      dispatch_.DispatchInternal(k.group, k.pattern);
    } else {
      dispatch_.DispatchExternal(k.application, k.group, k.pattern);
    }
  }
}

void DeferredDispatch::DropDeferred() {
  deferring_ = false;
  kept_.clear();
}

}  // namespace drovana
