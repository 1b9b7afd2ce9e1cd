/*
 * Logs the request, expands variables in the name and hands it to ShellOpen, whose failure
 * callback asks on the main thread whether to retry and returns that answer to the worker.
 */
#include "shell/uShellExecute.h"

#include "core/uLogger.h"
#include "core/uMsg.h"
#include "files/uFiles.h"
#include "platform/MainThread.h"
#include "platform/ShellOpen.h"

void ShellExecuteOpen(const std::string& FileName) {
  MainLogAdd("ShellExecute " + FileName + " ", mlDebug);
  const std::string target = ExpandVariables(FileName);
  ShellOpen(target, [target](int Error) {
    bool retry = false;
    // After shutdown began this does not run: the worker ends without asking.
    RunOnMainThread([&] {
      retry = Error == NoProgramError ? IOErrorMessageRetry(target, "No program is set to open this kind of file.")
                                      : IOErrorRetry(target, Error);
    });
    return retry;
  });
}
