#pragma once

#include <string>
#include <vector>

#include "host/RunOptions.h"

namespace host {

// Reads the arguments after the program name. Values follow their flag as the next argument or
// after '=' (--seed=7). False with a one-line message on an unknown flag, a missing or malformed
// value, or a contradiction (--seconds with --frames); the caller prints usageText() and exits 2.
bool parseCommandLine(const std::vector<std::string>& args, RunOptions& out, std::string& error);

// Adds the failures listed in the environment's SKYROTOR_FAIL (`value`, null when unset) to those
// of --fail. False with a one-line message on an unknown name.
bool readFailureEnvironment(const char* value, RunOptions& out, std::string& error);

std::string usageText();
// "skyrotor <version>".
std::string versionText();

}  // namespace host
