#include "engine/core/Application.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {

// The first signal only asks; a frame that never ends must still yield to the second.
TEST(SignalDeathTest, FirstSignalAsksToQuitAndASecondEndsTheProcess) {
    for (int sig : {SIGTERM, SIGINT}) {
        EXPECT_EXIT(
            {
                engine::Engine engine;
                engine::Application::InstallSignalHandlers();
                std::raise(sig);
                if (!engine::Application::IsQuitRequested()) std::exit(1);
                std::raise(sig);
                std::exit(2); // not reached: the second signal ends the process
            },
            ::testing::ExitedWithCode(128 + sig), "");
    }
}

} // namespace
