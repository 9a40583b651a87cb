#pragma once

#include <QObject>

#include <array>
#include <csignal>
#include <functional>

class QSocketNotifier;

namespace vodavav::qt {

// The system's requests to end the program (SIGTERM from a shutdown or a kill, SIGHUP when the
// session or the terminal goes, SIGINT from Ctrl+C) run end on the event loop, as closing the
// window does, so that the settings are saved. The handler only writes a byte into a pipe that
// the event loop watches: nothing else may run inside a signal handler.
class EndRequests : public QObject {
public:
    EndRequests(std::function<void()> end, QObject* parent = nullptr);
    // Gives the signals back their former handling.
    ~EndRequests() override;

    EndRequests(const EndRequests&) = delete;
    EndRequests& operator=(const EndRequests&) = delete;

private:
    static constexpr std::array kSignals{SIGTERM, SIGHUP, SIGINT};

    void received();

    std::function<void()> m_end;
    int m_readEnd = -1;
    QSocketNotifier* m_notifier = nullptr;
    std::array<struct sigaction, kSignals.size()> m_former{};
};

} // namespace vodavav::qt
