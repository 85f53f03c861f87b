// Runs a program of ours in a child process, as a player's shell would, and
// reports how it ended, what it wrote on standard error and the most memory
// it held.
#pragma once

#include <sys/resource.h>

#include <string>
#include <vector>

struct ChildOptions {
    std::string folder;                // the working directory
    const char* stdoutPath = nullptr;  // standard output opened there, else kept
    rlim_t fileSizeLimit = 0;          // the largest file it may write, 0 for no limit
    rlim_t addressLimit = 0;           // the most address space it may take, 0 for no limit
};

struct ChildRun {
    int status;  // the exit status, 128 + the signal that ended it, or -1 when no child started (err says why)
    std::string out;
    std::string err;
    long maxRssKb;  // the peak resident set
};

// args[0] is the program's path.
ChildRun RunChild(const std::vector<std::string>& args, const ChildOptions& options);

std::string ReadFileText(const std::string& path);
