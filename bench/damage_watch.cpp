// Watches what a program puts on the X screen from the moment it is started: a damage watch on
// the root window is made first, then the program is started, and every top-level map and every
// change of the screen's pixels is printed with the time since the start (ms, monotonic) and
// the processor time the program had used by then (ms, from /proc):
//
//   start <pid>
//   map <ms> <cpu-ms>
//   damage <ms> <cpu-ms>
//   exit <ms> <status>
//
// bench/desktop_side_by_side reads these lines; any program can be watched, so a game and
// another program are measured the same way. Damage is collected once per batch of events
// (each report is subtracted), so a frame presented as one image counts about once.
//
//   damage_watch PROGRAM [ARGUMENT...]
//
// Ends when the program ends; the caller ends the program (SIGTERM) when it has seen enough.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point gStart;

double sinceStart() {
    return std::chrono::duration<double, std::milli>(Clock::now() - gStart).count();
}

// User and system time of the process, in ms (fields 14 and 15 of /proc/PID/stat).
double cpuMilliseconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = all.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::istringstream fields(all.substr(close + 2));
    std::string field;
    long long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::atoll(field.c_str());
        if (i == 15) system = std::atoll(field.c_str());
    }
    return static_cast<double>(user + system) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: damage_watch PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "damage_watch: no X display\n");
        return 2;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "damage_watch: the X server has no DAMAGE extension\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    const Damage damage = XDamageCreate(display, root, XDamageReportNonEmpty);
    XSync(display, False);

    gStart = Clock::now();
    const pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[1], argv + 1);
        std::fprintf(stderr, "damage_watch: cannot start %s\n", argv[1]);
        _exit(127);
    }
    std::printf("start %d\n", static_cast<int>(child));
    std::fflush(stdout);

    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::printf("exit %.1f %d\n", sinceStart(),
                        WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
            std::fflush(stdout);
            break;
        }
        if (XPending(display) == 0) {
            if (poll(&connection, 1, 50) < 0 && errno != EINTR) break;
            continue;
        }
        bool damaged = false;
        while (XPending(display) != 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect) {
                std::printf("map %.1f %.1f\n", sinceStart(), cpuMilliseconds(child));
            } else if (event.type == damageEvent + XDamageNotify) {
                damaged = true;
            }
        }
        if (damaged) {
            XDamageSubtract(display, damage, None, None);
            std::printf("damage %.1f %.1f\n", sinceStart(), cpuMilliseconds(child));
        }
        std::fflush(stdout);
    }
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
    return 0;
}
