#include "app/close_on_signals.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace zandrel {

namespace {

// The pipe a caught signal writes its number into, for the event loop to
// read. At namespace scope because the signal handler can reach nothing
// else: it takes no argument of ours, and may call little but write(2).
int signalPipe[2] = {-1, -1};

// This can interrupt code between a failed call and its look at errno, so errno is put back after
// the write.
extern "C" void noteSignal(int signal) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

void closeAsSystem(gui::WidgetMirror& desk) {
    if (desk.ended()) return;
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
        // The wait for the event loop lets the rejected dialog's own nested loop return first; two
        // stacked dialogs take two such rounds.
        QTimer::singleShot(0, &desk.mainWindow(), [&desk] { closeAsSystem(desk); });
        return;
    }
    desk.closedBySystem();
}

bool closeOnSignals(gui::WidgetMirror& desk, QObject* owner) {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    // A signal the starter ignored stays ignored: `nohup zandrel32 &` keeps
    // the calculator open when the terminal hangs up, and a shell's
    // background job is not closed by the terminal's Ctrl+C.
    std::vector<int> caught;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        caught.push_back(signal);
    }
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [&desk, caught] {
        unsigned char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        // A second signal, should this close not end the program, ends it at once.
        for (int signal : caught) std::signal(signal, SIG_DFL);
        closeAsSystem(desk);
    });
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : caught) ::sigaction(signal, &action, nullptr);
    return true;
}

}  // namespace zandrel
