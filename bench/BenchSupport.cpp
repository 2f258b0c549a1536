/*
 * Gives the benchmarks memory figures, fixture files and the captured output of a child process.
 * The functions share no state and report failure differently: StatusBytes by -1, WriteBenchFile
 * by throwing, RunForOutput by an empty optional.
 */
#include "BenchSupport.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>

extern char** environ;

long long StatusBytes(std::string_view key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, key.size(), key) == 0 && line.size() > key.size() &&
            line[key.size()] == ':') {
            // stoll skips the blanks and stops at the unit: "VmHWM:  2048 kB" gives 2048 * 1024 =
            // 2097152.
            return std::stoll(line.substr(key.size() + 1)) * 1024;
        }
    }
    return -1;
}

void WriteBenchFile(const std::string& path, std::string_view bytes) {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "wb"));
    // The flush brings out errors of buffered bytes here, since Closer drops fclose's result.
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
        std::fflush(file.get()) != 0) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::optional<std::string> RunForOutput(std::vector<std::string> args) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string out;
    char chunk[256];
    ssize_t n = 0;
    // Read to the end before waiting, or a child that fills the pipe would block; the end comes
    // because the parent has closed its write end.
    while ((n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0) {
        out.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    // spawned is tested first so that waitpid is not called when there is no child.
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return out;
}
