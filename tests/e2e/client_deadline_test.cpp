// The client header gives a whole call one deadline: the time another
// client keeps the lock is taken from the time the send may wait for
// Drovana, and a call whose time has run out while it waited for the lock
// neither writes nor sends. The test gives the header its own clock, which
// moves only while another thread of the test holds the lock, and sees the
// time-out the header sends with; Drovana answers the sends.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "drovana_app.h"
#include "drovana_test.h"

namespace drovana::e2e {
namespace {

// The header's clock: it stands still unless the lock's holder moves it.
std::atomic<DWORD> now{0};
// Set when the header first reads the clock: the call has begun, and will
// take the lock only after the holder has let it go.
HANDLE clockRead = nullptr;

DWORD Ticks() {
  // Read before the holder is told, or it could move the clock first.
  const DWORD ticks = now.load();
  SetEvent(clockRead);
  return ticks;
}

// The time-outs the header sent with, in order; the sends go on to Drovana.
std::vector<UINT> sendTimeouts;

LRESULT WINAPI RecordingSend(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                             PDWORD_PTR result) {
  sendTimeouts.push_back(timeout);
  return SendMessageTimeoutA(window, message, wParam, lParam, flags, timeout, result);
}

}  // namespace
}  // namespace drovana::e2e

#define DROVANA_TICK_COUNT() ::drovana::e2e::Ticks()
#define DROVANA_SEND_MESSAGE_TIMEOUT ::drovana::e2e::RecordingSend
#include "drovana_client.h"

namespace drovana::e2e {
namespace {

// Another client: it takes the lock, and once the call has begun, lets
// `heldFor` milliseconds of the header's clock pass before giving it back.
struct Holder {
  DWORD heldFor = 0;
  HANDLE held = nullptr;
};

DWORD WINAPI HoldLock(void* parameter) {
  const Holder& holder = *static_cast<const Holder*>(parameter);
  const HANDLE lock = CreateMutexA(nullptr, FALSE, DROVANA_SEND_MUTEX_NAME);
  if (lock == nullptr) return 1;
  if (WaitForSingleObject(lock, kWaitMilliseconds) != WAIT_OBJECT_0) {
    CloseHandle(lock);
    return 2;
  }
  SetEvent(holder.held);
  WaitForSingleObject(clockRead, kWaitMilliseconds);
  now += holder.heldFor;
  ReleaseMutex(lock);
  CloseHandle(lock);
  return 0;
}

struct Case {
  DWORD clock;                      // the clock when the call begins
  DWORD heldFor;                    // how long the other client keeps the lock
  std::optional<UINT> sendTimeout;  // what the send may wait; nothing: the call must not send
};

class ClientDeadline : public DrovanaTest {};

TEST_F(ClientDeadline, TheSendGetsOnlyTheTimeTheLockLeft) {
  WriteFiles("", "");
  DrovanaApp& app = Start();
  ASSERT_TRUE(app.Started());
  const HWND drovana = DrovanaFindMainWindow();
  ASSERT_NE(drovana, nullptr);
  const HWND window = CreateWindowExA(0, "STATIC", "Drovana E2E Deadline", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  const HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, DROVANA_SHARED_MEMORY_NAME);
  ASSERT_NE(mapping, nullptr);
  auto* const buffer = static_cast<unsigned char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  ASSERT_NE(buffer, nullptr);
  clockRead = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(clockRead, nullptr);

  // 1,000 ms before the clock wraps: the deadline lies beyond the wrap.
  constexpr DWORD kBeforeWrap = 0xFFFFFFFFU - 999U;
  const Case cases[] = {
      {1000, 0, 5000},
      {1000, 3000, 2000},
      {kBeforeWrap, 0, 5000},
      // The clock wraps while the other client holds the lock.
      {kBeforeWrap, 3000, 2000},
      {1000, 5000, std::nullopt},
      {1000, 7000, std::nullopt},
      {kBeforeWrap, 7000, std::nullopt},
  };
  std::string registered;
  for (const Case& c : cases) {
    const std::string name = "Held " + std::to_string(c.heldFor) + " from " + std::to_string(c.clock);
    SCOPED_TRACE(name);
    now = c.clock;
    ResetEvent(clockRead);
    sendTimeouts.clear();
    Holder holder{c.heldFor, CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    ASSERT_NE(holder.held, nullptr);
    const HANDLE thread = CreateThread(nullptr, 0, HoldLock, &holder, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(WaitForSingleObject(holder.held, kWaitMilliseconds), WAIT_OBJECT_0);
    // What the buffer holds while the other client has the lock; a call
    // that does not send must leave it so.
    unsigned char before[sizeof(DrovanaApplicationRequest)];
    std::memset(buffer, 0xA5, sizeof before);
    std::memcpy(before, buffer, sizeof before);

    const BOOL sent = DrovanaRegisterApplication(drovana, window, name.c_str());
    // A call that never read the clock must not keep the holder waiting.
    SetEvent(clockRead);
    DWORD holderResult = ~0U;
    EXPECT_EQ(WaitForSingleObject(thread, kWaitMilliseconds), WAIT_OBJECT_0);
    GetExitCodeThread(thread, &holderResult);
    CloseHandle(thread);
    CloseHandle(holder.held);
    EXPECT_EQ(holderResult, 0U);

    if (c.sendTimeout) {
      EXPECT_EQ(sent, TRUE);
      EXPECT_EQ(sendTimeouts, std::vector<UINT>{*c.sendTimeout});
      registered += name + "\r\n 0 \r\n";
    } else {
      EXPECT_EQ(sent, FALSE);
      EXPECT_EQ(sendTimeouts, std::vector<UINT>{});
      EXPECT_EQ(std::memcmp(buffer, before, sizeof before), 0) << "the call wrote the buffer";
    }
  }
  UnmapViewOfFile(buffer);
  CloseHandle(mapping);
  CloseHandle(clockRead);
  DestroyWindow(window);

  // Drovana took exactly the requests that were sent.
  ASSERT_TRUE(ExitFromTray(true));
  EXPECT_EQ(Read(L"externals.ini"), registered);
}

}  // namespace
}  // namespace drovana::e2e
