// channel-service: the demo channel web service on a loopback address, or, with
// --write-included-data, the writer of the feed copies the application ships.

#include <pthread.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <iostream>
#include <thread>

#include "tools/channel-service/channel_server.h"
#include "tools/channel-service/included_data_writer.h"
#include "tools/channel-service/service_options.h"

namespace {

std::atomic<channel_service::ChannelServer*> runningServer{nullptr};

// Ends the service from a thread of its own: the signal handler only wakes it.
// The service keeps nothing that must be written at the end, so a stop signal
// ends the process at once; an orderly stop of the server would wait for every
// idle keep-alive connection to time out.
void waitForStopSignal()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    int received = 0;
    sigwait(&signals, &received);
    if (runningServer.load()) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::string error;
    const auto line = channel_service::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!line) {
        std::cerr << "channel-service: " << error << "\n" << channel_service::usageText();
        return 2;
    }
    if (line->help) {
        std::cout << channel_service::usageText();
        return 0;
    }
    try {
        if (line->includedDataDirectory) {
            channel_service::writeIncludedData(*line->includedDataDirectory, line->server.catalogue,
                                               line->includedDataBaseURL);
            return 0;
        }
        // The stop signals go to the waiting thread only; a closed pipe never ends the process.
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGTERM);
        sigaddset(&signals, SIGINT);
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);
        std::signal(SIGPIPE, SIG_IGN);

        channel_service::ChannelServer server(line->server);
        const int port = server.bind();
        runningServer = &server;
        std::thread stopper(waitForStopSignal);
        std::printf("listening %s:%d\n", line->server.bindAddress.c_str(), port);
        std::fflush(stdout);
        server.run();
        // The server is destroyed only once the stopping thread is done with
        // it; when the server ended without a signal, the thread is woken.
        runningServer = nullptr;
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
    } catch (const std::exception& e) {
        std::cerr << "channel-service: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
