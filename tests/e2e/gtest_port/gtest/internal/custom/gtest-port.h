// GoogleTest's hook for local configuration, found before its own empty one.
//
// MinGW's win32 thread model has no std::mutex or std::condition_variable,
// which GoogleTest needs only for Notification, a helper of its own
// threading tests. This one waits by spinning on an atomic flag instead.
#ifndef DROVANA_E2E_GTEST_PORT_H_
#define DROVANA_E2E_GTEST_PORT_H_

#include <atomic>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing {
namespace internal {

class Notification {
 public:
  Notification() : notified_(false) {}
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  void Notify() { notified_.store(true); }
  void WaitForNotification() {
    while (!notified_.load()) {
    }
  }

 private:
  std::atomic<bool> notified_;
};

}  // namespace internal
}  // namespace testing

#endif  // DROVANA_E2E_GTEST_PORT_H_
