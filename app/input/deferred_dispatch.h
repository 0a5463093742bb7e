// What a gesture drawn with a mouse-button trigger held runs is carried out
// at the release, in the order it was decided: a popup menu opened under a
// held button would take its release as a choice.
#pragma once

#include <cstdint>
#include <vector>

#include "recognition/ports.h"

namespace drovana {

class DeferredDispatch : public GestureDispatch {
 public:
  explicit DeferredDispatch(GestureDispatch& dispatch) : dispatch_(dispatch) {}

  void DispatchInternal(std::int32_t group, std::int32_t pattern) override;
  void DispatchExternal(std::int32_t application, std::int32_t group, std::int32_t pattern) override;

  // From now on, keeps what completed gestures stand for instead of
  // running it. What an earlier press kept and nothing ran (its release
  // was lost) is forgotten.
  void Defer() {
    deferring_ = true;
    kept_.clear();
  }
  // Runs what was kept, in order, and keeps nothing more. A menu among it
  // waits in a message loop, in which new gestures run at once.
  void RunDeferred();
  // Forgets what was kept, and keeps nothing more.
  void DropDeferred();

 private:
  struct Kept {
    std::int32_t application;  // 0: the internal library
    std::int32_t group;
    std::int32_t pattern;
  };

  GestureDispatch& dispatch_;
  bool deferring_ = false;
  std::vector<Kept> kept_;
};

}  // namespace drovana
