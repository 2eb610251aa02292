/*
 * Builds the benchmark's program in order: lays out the installation, starts the modules on it,
 * then makes the run environment, ending with status 1 when a step fails.
 */
#include "support/BenchProgram.h"

#include <cstdio>
#include <cstdlib>

namespace pelmora::test {

TBenchProgram::TBenchProgram(bool needsAutomation) {
    if (!installation_.InstallDeployment()) {
        std::fprintf(stderr, "no deployment folder\n");
        std::exit(1);
    }
    modules_ = std::make_unique<app::ProgramModules>();
    if (!Dm().ConnectionsReady || (needsAutomation && Dm().ErpAutomation == nullptr)) {
        std::fprintf(stderr, needsAutomation
                                 ? "start-up failed (or no automation on the ERP database)\n"
                                 : "start-up failed\n");
        std::exit(1);
    }
    // Made last, because it needs the started modules' Dm().
    environment_ = std::make_unique<app::TRunEnvironment>(Dm());
}

} // namespace pelmora::test
