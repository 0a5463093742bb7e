// How drovana_wine_bench.exe talks to drovana_wine_host.exe: messages sent
// to the host's window, answered in the result.
#pragma once

#include <windows.h>

namespace drovana::wine_bench {

constexpr const wchar_t* kHostClass = L"DrovanaWineBenchHost";

enum HostCommand : UINT {
  kHostHookMe = WM_APP + 1,
  kHostUnhookMe = WM_APP + 2,
  kHostCount = WM_APP + 3,
};

}  // namespace drovana::wine_bench
