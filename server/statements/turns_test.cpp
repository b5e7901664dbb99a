#include "server/statements/turns.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace std::chrono_literals;

// One run of a folder at a time; one that gives up leaves the line, so the next one still gets
// the turn when it is let go; other folders are not held up.
TEST(VezDaPasta, UmaRodadaPorPastaEQuemDesisteSaiDaFila) {
    VezDaPasta primeira;
    ASSERT_TRUE(primeira.Toma("/dados/a/", 0ms));
    VezDaPasta desiste;
    EXPECT_FALSE(desiste.Toma("/dados/a/", 20ms));
    VezDaPasta outraPasta;
    EXPECT_TRUE(outraPasta.Toma("/dados/b/", 0ms));
    std::atomic<bool> tomou{false};
    std::thread espera([&] {
        VezDaPasta seguinte;
        tomou = seguinte.Toma("/dados/a/", 600s);
    });
    primeira.Solta();
    espera.join();
    EXPECT_TRUE(tomou);
    // The waiting one let go when it ended.
    EXPECT_TRUE(desiste.Toma("/dados/a/", 0ms));
}

}  // namespace
