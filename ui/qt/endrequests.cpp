#include "endrequests.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vodavav::qt {

namespace {

// The handler can reach nothing but a global: the pipe's end it writes to.
int g_writeEnd = -1;

void onEndSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a request that has not been handled yet.
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &byte, 1);
    errno = saved;
}

} // namespace

EndRequests::EndRequests(std::function<void()> end, QObject* parent)
    : QObject(parent), m_end(std::move(end)) {
    int fds[2];
    // Without the pipe the signals keep the system's handling, which ends the program at once.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    m_readEnd = fds[0];
    g_writeEnd = fds[1];
    m_notifier = new QSocketNotifier(m_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndRequests::received);

    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], &action, &m_former[i]);
    }
}

EndRequests::~EndRequests() {
    if (m_readEnd < 0) {
        return;
    }
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], &m_former[i], nullptr);
    }
    m_notifier->setEnabled(false);
    ::close(g_writeEnd);
    g_writeEnd = -1;
    ::close(m_readEnd);
}

void EndRequests::received() {
    char bytes[64];
    while (::read(m_readEnd, bytes, sizeof bytes) > 0) {
    }
    m_end();
}

} // namespace vodavav::qt
