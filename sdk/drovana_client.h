/*
 * drovana_client.h: give the user gestures for your program's commands.
 *
 * A program registers itself and its commands with the running Drovana;
 * the user then gives each command a gesture in Drovana's main window, and
 * whenever the gesture is drawn Drovana posts the command's window message
 * to the program's window, with the wParam and lParam it registered.
 *
 *   HWND drovana = DrovanaFindMainWindow();
 *   if (drovana) {
 *     DrovanaRegisterApplication(drovana, myWindow, "My Player");
 *     DrovanaRegisterCommand(drovana, myWindow, "Transport", "Next track", WM_APP + 1, 0, 0);
 *   }
 *
 * Register the application first in every run: commands are found by the
 * window it registered. Registering a known command again changes only its
 * message and parameters; the user's gesture for it stays. Names are at
 * most 99 characters (longer ones are cut) and compared case-sensitively.
 *
 * Each call writes a request into Drovana's shared memory and sends it the
 * request message. A call takes at most DROVANA_SEND_TIMEOUT_MS in all,
 * waiting for the lock below and for Drovana to take the request together.
 * Drovana sends no reply: TRUE means the request was delivered, not that it
 * changed anything; FALSE means it was not (Drovana is not running or did
 * not answer in time, or the lock below was not had in time).
 *
 * Threads and processes may call concurrently. All clients share Drovana's
 * one request buffer, so each call holds the named mutex
 * DROVANA_SEND_MUTEX_NAME (the shared memory's name with "_send" appended,
 * in the session's namespace like the memory) from before it writes the
 * buffer until the sent message has returned, by which time Drovana has
 * read the request. The send gets only the time that waiting for the mutex
 * left: a call that has none left returns FALSE without writing. A mutex
 * left by a client that died holding it (mid-request) is taken over: the
 * new request overwrites the buffer whole. Drovana itself never takes the
 * mutex. Two limits: a send that timed out may still be handled later, when
 * the buffer may hold a later request; and the mutex is recursive per
 * thread, so a call made from a window procedure that runs while the same
 * thread waits in a call (a message sent to it meanwhile) is not held off:
 * do not register from there.
 *
 * Plain C, header only; link with user32 and kernel32.
 *
 * For tests, a program may define before including this header:
 *   DROVANA_TICK_COUNT()  the millisecond clock the call's deadline is
 *                         measured on, a DWORD that wraps like
 *                         GetTickCount() (the default);
 *   DROVANA_SEND_MESSAGE_TIMEOUT  the function the request message is sent
 *                         with, taking SendMessageTimeoutA's arguments (the
 *                         default), e.g. to see the time-out it is given.
 */
#ifndef DROVANA_CLIENT_H
#define DROVANA_CLIENT_H

#include <string.h>
#include <windows.h>

#define DROVANA_MAIN_WINDOW_CAPTION "Drovana Control Window"
#define DROVANA_SHARED_MEMORY_NAME "sum943ifhiwuzhs"
#define DROVANA_SHARED_MEMORY_SIZE 1000
#define DROVANA_MSG_EXTERNAL (WM_USER + 10)
#define DROVANA_NAME_SIZE 100
#define DROVANA_SEND_TIMEOUT_MS 5000
/* The mutex that serialises the clients' requests (see above). */
#define DROVANA_SEND_MUTEX_NAME DROVANA_SHARED_MEMORY_NAME "_send"

#ifndef DROVANA_TICK_COUNT
#define DROVANA_TICK_COUNT() GetTickCount()
#endif
#ifndef DROVANA_SEND_MESSAGE_TIMEOUT
#define DROVANA_SEND_MESSAGE_TIMEOUT SendMessageTimeoutA
#endif

/* wParam of DROVANA_MSG_EXTERNAL */
#define DROVANA_REGISTER_APPLICATION 0
#define DROVANA_REGISTER_COMMAND 1
#define DROVANA_UNREGISTER_COMMAND 2

/* The requests as they lie at the start of the shared memory: packed,
 * little-endian, names zero-terminated. */
#pragma pack(push, 1)
typedef struct DrovanaApplicationRequest {
  INT32 Window; /* receives the commands' messages */
  char AppName[DROVANA_NAME_SIZE];
} DrovanaApplicationRequest; /* 104 bytes */

typedef struct DrovanaPatternRequest {
  INT32 Window; /* as registered with the application */
  char GroupName[DROVANA_NAME_SIZE];
  char PatternName[DROVANA_NAME_SIZE];
  INT32 WParam;
  INT32 LParam;
  UINT32 Message;
} DrovanaPatternRequest; /* 216 bytes */
#pragma pack(pop)

/* The running Drovana's main window, or NULL when it is not running. */
static inline HWND DrovanaFindMainWindow(void) { return FindWindowA(NULL, DROVANA_MAIN_WINDOW_CAPTION); }

static inline void DrovanaCopyName(char* field, const char* name) {
  size_t length = name ? strlen(name) : 0;
  if (length > DROVANA_NAME_SIZE - 1) length = DROVANA_NAME_SIZE - 1;
  memset(field, 0, DROVANA_NAME_SIZE);
  if (length) memcpy(field, name, length);
}

/* Writes `size` bytes of `request` at the start of the shared memory and
 * sends the request message with `kind`, holding DROVANA_SEND_MUTEX_NAME
 * from before the write until the send has returned, all within
 * DROVANA_SEND_TIMEOUT_MS. */
static inline BOOL DrovanaSendRequest(HWND drovana, WPARAM kind, const void* request, DWORD size) {
  HANDLE lock;
  HANDLE mapping;
  void* view;
  DWORD waited;
  DWORD began;
  DWORD elapsed;
  DWORD_PTR result = 0;
  BOOL sent = FALSE;
  if (!drovana) return FALSE;
  /* Elapsed time as a difference of ticks stays right when the clock wraps
   * (every 49.7 days). */
  began = DROVANA_TICK_COUNT();
  lock = CreateMutexA(NULL, FALSE, DROVANA_SEND_MUTEX_NAME);
  if (!lock) return FALSE;
  waited = WaitForSingleObject(lock, DROVANA_SEND_TIMEOUT_MS);
  /* WAIT_ABANDONED: the last owner died mid-request; the lock is ours now
   * and our whole request replaces whatever it left. */
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    CloseHandle(lock);
    return FALSE;
  }
  mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, DROVANA_SHARED_MEMORY_NAME);
  if (mapping) {
    view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, size);
    if (view) {
      /* Measured before the write, so that a call with no time left leaves
       * the buffer as it was. */
      elapsed = DROVANA_TICK_COUNT() - began;
      if (elapsed < DROVANA_SEND_TIMEOUT_MS) {
        memcpy(view, request, size);
        /* Sent, not posted: Drovana reads the request before this returns,
         * so no request (ours or another client's) can overwrite it first. */
        sent = DROVANA_SEND_MESSAGE_TIMEOUT(drovana, DROVANA_MSG_EXTERNAL, kind, 0, SMTO_ABORTIFHUNG,
                                            DROVANA_SEND_TIMEOUT_MS - elapsed, &result) != 0;
      }
      UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
  }
  ReleaseMutex(lock);
  CloseHandle(lock);
  return sent;
}

static inline BOOL DrovanaRegisterApplication(HWND drovana, HWND client, const char* name) {
  DrovanaApplicationRequest request;
  request.Window = (INT32)(INT_PTR)client;
  DrovanaCopyName(request.AppName, name);
  return DrovanaSendRequest(drovana, DROVANA_REGISTER_APPLICATION, &request, sizeof request);
}

static inline BOOL DrovanaSendPatternRequest(HWND drovana, WPARAM kind, HWND client, const char* group,
                                             const char* command, UINT message, WPARAM wParam, LPARAM lParam) {
  DrovanaPatternRequest request;
  request.Window = (INT32)(INT_PTR)client;
  DrovanaCopyName(request.GroupName, group);
  DrovanaCopyName(request.PatternName, command);
  request.WParam = (INT32)wParam;
  request.LParam = (INT32)lParam;
  request.Message = (UINT32)message;
  return DrovanaSendRequest(drovana, kind, &request, sizeof request);
}

/* Adds a command to a group (creating the group), or updates its message. */
static inline BOOL DrovanaRegisterCommand(HWND drovana, HWND client, const char* group, const char* command,
                                          UINT message, WPARAM wParam, LPARAM lParam) {
  return DrovanaSendPatternRequest(drovana, DROVANA_REGISTER_COMMAND, client, group, command, message, wParam, lParam);
}

/* Removes a command; a group left empty is removed with it. */
static inline BOOL DrovanaUnregisterCommand(HWND drovana, HWND client, const char* group, const char* command) {
  return DrovanaSendPatternRequest(drovana, DROVANA_UNREGISTER_COMMAND, client, group, command, 0, 0, 0);
}

#endif /* DROVANA_CLIENT_H */
