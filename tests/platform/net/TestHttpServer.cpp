/*
 * Starts a Python HTTP or HTTPS server as a child process for one test, learns its port from the
 * first line the child writes to standard output, and later reads back the requests it recorded as
 * tab-separated lines in the temporary folder. The constructor builds the command line, forks,
 * sends the child's standard error to errors.txt and its standard output into a pipe, then execs.
 * The destructor kills and reaps the child. UnusedPort lets the kernel pick a free loopback port
 * and then releases it.
 */
#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Keeps empty fields between adjacent tabs, but getline drops a trailing empty field, so it is
// added back. Example: "GET\t/x\t" gives "GET", "/x", "". An empty line gives no fields.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '\t')) fields.push_back(field);
    if (!line.empty() && line.back() == '\t') fields.emplace_back();
    return fields;
}

}  // namespace

TestHttpServer::TestHttpServer(const Options& options) : tls_(options.tls) {
    // Both spellings are set and any earlier value is overwritten, for the whole test process and
    // not just this server.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);

    std::vector<std::string> arguments = {TEST_PYTHON, "-I", TEST_HTTP_SERVER_SCRIPT, "--record",
                                          folder_.File("requests.txt")};
    if (!options.repliesFolder.empty()) {
        arguments.push_back("--replies");
        arguments.push_back(options.repliesFolder);
    }
    if (tls_) {
        arguments.push_back("--tls");
        arguments.push_back(folder_.Path());
    }
    std::vector<char*> argv;
    // The pointers reach into the strings in arguments, which stay alive until execv runs in the
    // child.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    int output[2];
    // On failure pid_ stays -1 and port_ stays 0, so Port() reports no server and the destructor
    // does nothing.
    if (pipe(output) != 0) return;
    const std::string errors = folder_.File("errors.txt");
    // Taken before fork so the child can check that this parent is still the one it has.
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // The server goes with the test even when the test dies, and keeps the test's output
        // free: a server holding it open would keep the test runner waiting.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl ran, the death signal would never arrive. A changed
        // parent id shows this, so the child quits.
        if (getppid() != parent) _exit(1);
        const int errorFile = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (errorFile >= 0) {
            dup2(errorFile, STDERR_FILENO);
            close(errorFile);
        }
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        execv(argv[0], argv.data());
        // Reached only when execv fails. The pipe then closes with nothing written, so the parent
        // reads an empty line and port_ becomes 0.
        _exit(127);
    }
    // The parent keeps only the read end, so the read below ends with end of file if the child
    // exits before writing.
    close(output[1]);
    if (pid_ < 0) {
        close(output[0]);
        return;
    }
    // The first line is the port; the server writes nothing more.
    std::string line;
    char c = 0;
    while (read(output[0], &c, 1) == 1 && c != '\n') line += c;
    close(output[0]);
    // atoi gives 0 for an empty or non-numeric line, which Port() reports as not started.
    port_ = std::atoi(line.c_str());
}

TestHttpServer::~TestHttpServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
}

std::string TestHttpServer::Url(const std::string& path) const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<RecordedRequest> TestHttpServer::Requests() const {
    std::vector<RecordedRequest> requests;
    std::ifstream in(folder_.File("requests.txt"));
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f = SplitTabs(line);
        // Short lines are padded with empty fields so all six indexes exist. Fields past the sixth
        // are dropped.
        f.resize(6);
        requests.push_back({f[0], f[1], f[2], f[3], f[4], f[5]});
    }
    return requests;
}

// Returns 0 if binding or the lookup fails. On success the probe socket is closed, so nothing
// listens on the port when it is returned.
int UnusedPort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(probe);
    return port;
}
