// Preloaded into the game by the crash-safety process tests: kills the process with SIGKILL at the
// N-th rename onto a file named prefs.json, just before it or just after it, as a power cut or an
// out-of-memory kill would. RUBOUT_KILL_AT_RENAME is "N:before" or "N:after"; unset, it only
// passes renames through.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int renamesSeen = 0;

int rename(const char* from, const char* to) {
  static int (*realRename)(const char*, const char*) = NULL;
  if (!realRename) realRename = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
  const char* slash = strrchr(to, '/');
  const char* name = slash ? slash + 1 : to;
  if (strcmp(name, "prefs.json") != 0) return realRename(from, to);

  int at = 0;
  char when[16] = "";
  const char* setting = getenv("RUBOUT_KILL_AT_RENAME");
  if (setting && sscanf(setting, "%d:%15s", &at, when) != 2) at = 0;
  const int now = ++renamesSeen;
  if (now == at && strcmp(when, "before") == 0) raise(SIGKILL);
  int result = realRename(from, to);
  if (now == at) raise(SIGKILL);
  return result;
}
