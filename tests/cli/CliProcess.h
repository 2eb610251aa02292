#pragma once
// pelmora-cli as a child process, with its output and exit status.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace pelmora::test {

// The program next to the test programs.
inline const std::filesystem::path CliProgram =
    std::filesystem::path(PELMORA_BINARY_DIR) / "bin" / "pelmora-cli";

struct CliResult {
    int Status = -1;    // the exit status; 128 + the signal's number when a signal ended it
    std::string Output; // standard output (and error, unless Errors is asked for)
    std::string Errors; // standard error, when kept apart
};

inline int StatusOf(int waitStatus) {
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus);
    return WIFSIGNALED(waitStatus) ? 128 + WTERMSIG(waitStatus) : -1;
}

inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `command` through sh and reads its standard output.
inline CliResult RunShell(const std::string& command) {
    CliResult r;
    std::FILE* p = popen(command.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.Output.append(buf, n);
    r.Status = StatusOf(pclose(p));
    return r;
}

// Runs pelmora-cli with `arguments` (shell words); with `home`, under
// PELMORA_HOME=home. Standard error goes with standard output, or, with
// `separateErrors`, into Errors.
inline CliResult RunCli(const std::string& arguments, const std::filesystem::path& home = {},
                        bool separateErrors = false) {
    std::string command;
    if (!home.empty())
        command = "PELMORA_HOME='" + home.string() + "' ";
    command += "'" + CliProgram.string() + "' " + arguments;
    if (!separateErrors)
        return RunShell(command + " 2>&1");
    char errorFile[] = "/tmp/pelmora-cli-stderr.XXXXXX";
    const int fd = mkstemp(errorFile);
    if (fd < 0)
        return {};
    ::close(fd);
    CliResult r = RunShell(command + " 2>'" + errorFile + "'");
    r.Errors = ReadWholeFile(errorFile);
    std::filesystem::remove(errorFile);
    return r;
}

// How RunCliChild starts the program.
enum class ChildStart {
    ClosedPipe, // standard output a pipe whose reading end is closed: every write fails
    HangUp,     // standard output a file, and SIGHUP waiting for it when it starts
};

// Runs pelmora-cli with `arguments` (one word each) under PELMORA_HOME=home, as
// `start` says; standard error goes into Errors, a file's output into Output.
inline CliResult RunCliChild(const std::vector<std::string>& arguments,
                             const std::filesystem::path& home, ChildStart start) {
    CliResult r;
    char errorFile[] = "/tmp/pelmora-cli-stderr.XXXXXX";
    char outputFile[] = "/tmp/pelmora-cli-stdout.XXXXXX";
    const int errorFd = mkstemp(errorFile);
    const int outputFd = mkstemp(outputFile);
    int fds[2];
    if (errorFd < 0 || outputFd < 0 || ::pipe(fds) != 0)
        return r;
    ::close(fds[0]);
    // A hangup sent at once waits, blocked, until the program handles it.
    sigset_t hangUp, old;
    sigemptyset(&hangUp);
    sigaddset(&hangUp, SIGHUP);
    ::sigprocmask(SIG_BLOCK, &hangUp, &old);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(start == ChildStart::ClosedPipe ? fds[1] : outputFd, STDOUT_FILENO);
        ::dup2(errorFd, STDERR_FILENO);
        ::setenv("PELMORA_HOME", home.c_str(), 1);
        // As a shell starts it: a write to a closed pipe raises SIGPIPE.
        std::signal(SIGPIPE, SIG_DFL);
        std::signal(SIGHUP, SIG_DFL);
        std::vector<char*> argv;
        const std::string program = CliProgram.string();
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
    if (pid > 0 && start == ChildStart::HangUp)
        ::kill(pid, SIGHUP);
    ::close(fds[1]);
    ::close(errorFd);
    ::close(outputFd);
    int status = 0;
    while (pid > 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    r.Status = pid > 0 ? StatusOf(status) : -1;
    r.Errors = ReadWholeFile(errorFile);
    r.Output = ReadWholeFile(outputFile);
    std::filesystem::remove(errorFile);
    std::filesystem::remove(outputFile);
    return r;
}

} // namespace pelmora::test
