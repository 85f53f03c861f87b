// A program run in a child process for the tests of tests/support/child_process.h.
#include "tests/support/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

std::string ReadFileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

ChildRun RunChild(const std::vector<std::string>& args, const ChildOptions& options)
{
    // The captured streams lie beside the working directory, not in it.
    const std::string outPath = options.folder + "/../child-stdout.txt";
    const std::string errPath = options.folder + "/../child-stderr.txt";
    const pid_t child = fork();
    if (child < 0) {
        // No child to wait for: waiting on -1 would take any child at all.
        return ChildRun{-1, "", std::string("cannot start a child process: ") + std::strerror(errno) + "\n", 0};
    }
    if (child == 0) {
        if (chdir(options.folder.c_str()) != 0) _exit(120);
        const int out = options.stdoutPath != nullptr ? open(options.stdoutPath, O_WRONLY)
                                                      : open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(121);
        if (options.fileSizeLimit != 0) {
            // A write past the limit fails with EFBIG instead of ending the
            // process.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(122);
        }
        if (options.addressLimit != 0) {
            const rlimit limit{options.addressLimit, options.addressLimit};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(122);
        }
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(123);
    }
    int raw = 0;
    rusage usage{};
    wait4(child, &raw, 0, &usage);
    ChildRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw), "", ReadFileText(errPath),
                 usage.ru_maxrss};
    if (options.stdoutPath == nullptr) run.out = ReadFileText(outPath);
    return run;
}
