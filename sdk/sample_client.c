/*
 * A sample Drovana client: registers itself as "Drovana Sample" with one
 * command, "Say hello" in the group "Sample", and writes every message it
 * is posted in the WM_APP range to standard output (or to the file named
 * on its command line), one line each: "message M wParam W lParam L".
 *
 *   drovana-sample-client.exe [LOG-FILE]
 *
 * LOG-FILE may be given in double quotes.
 * It waits for Drovana's main window for up to ten seconds, then runs until
 * its window is closed.
 */
#include <stdio.h>
#include <string.h>

#include "drovana_client.h"

#define SAMPLE_MESSAGE (WM_APP + 1)

static FILE* sLog;
static char sStatus[160] = "Waiting for Drovana...";

/* The log file's path in `path`: the command line, or what lies between its
 * double quotes when it is quoted, as a path with blanks usually is. FALSE
 * when it does not fit. */
static BOOL LogPath(const char* commandLine, char* path, size_t size) {
  const char* start = commandLine ? commandLine : "";
  const char* end;
  size_t length;
  while (*start == ' ' || *start == '\t') ++start;
  if (*start == '"') {
    ++start;
    end = strchr(start, '"');
    if (!end) end = start + strlen(start);
  } else {
    end = start + strlen(start);
    while (end > start && (end[-1] == ' ' || end[-1] == '\t')) --end;
  }
  length = (size_t)(end - start);
  if (length >= size) return FALSE;
  memcpy(path, start, length);
  path[length] = '\0';
  return TRUE;
}

static void SetStatus(HWND window, const char* text) {
  lstrcpynA(sStatus, text, sizeof sStatus);
  InvalidateRect(window, NULL, TRUE);
}

static LRESULT CALLBACK SampleWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_APP && message <= 0xBFFF) {
    char status[160];
    fprintf(sLog, "message %u wParam %ld lParam %ld\n", message, (long)(INT32)wParam, (long)(INT32)lParam);
    fflush(sLog);
    wsprintfA(status, "Drovana sent message %u (wParam %ld, lParam %ld).", message, (long)(INT32)wParam,
              (long)(INT32)lParam);
    SetStatus(window, status);
    return 0;
  }
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    RECT area;
    HDC dc = BeginPaint(window, &paint);
    GetClientRect(window, &area);
    InflateRect(&area, -8, -8);
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, sStatus, -1, &area, DT_WORDBREAK);
    EndPaint(window, &paint);
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  WNDCLASSA windowClass;
  HWND window;
  HWND drovana = NULL;
  MSG message;
  int waited;
  char logPath[MAX_PATH];
  (void)previous;
  (void)show;

  if (!LogPath(commandLine, logPath, sizeof logPath)) return 1;
  sLog = logPath[0] ? fopen(logPath, "a") : stdout;
  if (!sLog) return 1;

  memset(&windowClass, 0, sizeof windowClass);
  windowClass.lpfnWndProc = SampleWindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = "DrovanaSampleClient";
  windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  windowClass.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
  RegisterClassA(&windowClass);
  window = CreateWindowA("DrovanaSampleClient", "Drovana Sample Client", WS_OVERLAPPEDWINDOW, 10, 10, 360, 120, NULL,
                         NULL, instance, NULL);
  if (!window) return 1;
  ShowWindow(window, SW_SHOWNORMAL);

  for (waited = 0; waited < 100 && !drovana; ++waited) {
    drovana = DrovanaFindMainWindow();
    if (!drovana) Sleep(100);
  }
  if (!drovana || !DrovanaRegisterApplication(drovana, window, "Drovana Sample") ||
      !DrovanaRegisterCommand(drovana, window, "Sample", "Say hello", SAMPLE_MESSAGE, 7, -7)) {
    fprintf(sLog, "registration failed\n");
    fflush(sLog);
    MessageBoxA(window, drovana ? "Drovana did not take the registration." : "Drovana is not running.",
                "Drovana Sample Client", MB_ICONEXCLAMATION);
    return 2;
  }
  fprintf(sLog, "registered\n");
  fflush(sLog);
  SetStatus(window, "Registered with Drovana. Give \"Say hello\" (group \"Sample\") a gesture there, then draw it.");

  while (GetMessageA(&message, NULL, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
