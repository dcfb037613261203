// cast-receiver: a cast receiver simulator on loopback (see docs/architecture.md).
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "platform/foundation/run_loop.h"
#include "platform/sdk/cast_device.h"
#include "tools/cast-receiver/cast_receiver.h"
#include "tools/cast-receiver/receiver_options.h"

int main(int argc, char** argv)
{
    const auto parsed = cast_receiver::parseReceiverOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.help) {
        std::cout << cast_receiver::receiverUsage();
        return 0;
    }
    if (!parsed.error.empty()) {
        std::cerr << "cast-receiver: " << parsed.error << "\n" << cast_receiver::receiverUsage();
        return 2;
    }
    // Headless: the picture is decoded and dropped, the sound goes to a silent sink.
    setenv("OVL_AUDIO", "silent", 0);

    // Blocked before the receiver is made, so that threads started later inherit the mask and the
    // signals stay pending for sigwait below. Otherwise SIGTERM's default action could end the
    // process with the announcement still in the directory.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGTERM);
    sigaddset(&endSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);
    foundation::RunLoop::main();

    auto receiver = std::make_shared<cast_receiver::CastReceiver>(parsed.receiver);
    if (!receiver->listen()) {
        std::cerr << "cast-receiver: cannot listen on " << parsed.receiver.bindAddress << ":"
                  << parsed.receiver.device.servicePort << "\n";
        return 1;
    }
    const std::filesystem::path directory =
        parsed.discoveryDirectory.empty() ? sdk::castDiscoveryDirectory() : std::filesystem::path(parsed.discoveryDirectory);
    // Must follow listen(), which fills in the port that the announcement carries.
    if (!sdk::writeCastAnnouncement(directory, receiver->device())) {
        std::cerr << "cast-receiver: cannot write the announcement in " << directory << "\n";
        return 1;
    }
    // Comes after the announcement and is flushed by std::endl, so a parent reading the pipe
    // learns the port at once and can already find the announcement.
    std::cout << "listening " << parsed.receiver.bindAddress << ":" << receiver->device().servicePort << std::endl;

    // sigwait returns in an ordinary thread, not in a signal handler, so stop() is not limited to
    // async-signal-safe calls. Once run() returns, the cleanup after it goes ahead.
    std::thread signalWaiter([endSignals] {
        int signal = 0;
        sigwait(&endSignals, &signal);
        foundation::RunLoop::main().stop();
    });
    signalWaiter.detach();
    foundation::RunLoop::main().run();
    sdk::removeCastAnnouncement(directory, receiver->device());
    receiver.reset();
    return 0;
}
