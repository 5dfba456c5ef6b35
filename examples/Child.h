#pragma once
// This program started again as a child process, its standard output coming
// back through a pipe: how the network examples run their other side on the
// same machine and hear what it saw. The child logs beside this program,
// into ZORVANE_LOG (or "zorvane.log") with a suffix.

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class Child {
  public:
    // Runs this program with the arguments (the program's name first);
    // false if it could not start.
    bool start(const std::vector<std::string>& args, const std::string& log_suffix) {
        int ends[2];
        if (pipe(ends) != 0) return false;
        pid = fork();
        if (pid != 0) {
            close(ends[1]);
            output = ends[0];
            return pid > 0;
        }
        dup2(ends[1], STDOUT_FILENO);
        close(ends[0]);
        close(ends[1]);
        const char* log = std::getenv("ZORVANE_LOG");
        const std::string own_log = std::string(log ? log : "zorvane.log") + "." + log_suffix;
        setenv("ZORVANE_LOG", own_log.c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }

    // Whether the child has ended, without waiting for it.
    bool hasEnded() {
        int status = 0;
        if (pid > 0 && !ended && waitpid(pid, &status, WNOHANG) == pid) end(status);
        return ended;
    }

    // Everything the child wrote, once it has ended.
    std::string finish() {
        std::string text;
        char buffer[4096];
        for (ssize_t got; output >= 0 && (got = read(output, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(got));
        if (output >= 0) close(output);
        output = -1;
        int status = 0;
        if (pid > 0 && !ended && waitpid(pid, &status, 0) == pid) end(status);
        return text;
    }

    // Whether it ended with exit code 0.
    bool succeeded() const { return ended && exit_code == 0; }

  private:
    void end(int status) {
        ended = true;
        exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid = -1;
    int output = -1;
    bool ended = false;
    int exit_code = -1;
};
