#pragma once
// What the queues of a run get from the program (exchange::TQueueEnvironment):
// the main data module's log, progress display, event processing, stop flag,
// run configuration (work directory) and settings (transformation directory),
// and the context of the exchange objects: the shared operations, the log,
// the family data modules and the ERP automation.

#include "exchange/ExchangeContext.h"
#include "exchange/QueueEnvironment.h"

namespace pelmora::app {

class TDM_Main;

class TRunEnvironment : public exchange::TQueueEnvironment {
public:
    // `main` must outlive the environment.
    explicit TRunEnvironment(TDM_Main& main);

    core::TLog& Log() override;
    core::TProgress& Progress() override;
    void ProcessEvents() override;
    bool StopRequested() const override;
    std::filesystem::path WorkDirectory() const override;
    std::filesystem::path TransformationDirectory() const override;
    bool NewFileGuid(std::string& text) override;
    const exchange::TExchangeContext& ObjectContext() const override { return context_; }

private:
    TDM_Main& main_;
    exchange::TExchangeContext context_;
};

} // namespace pelmora::app
