#pragma once
// The cost of one measured stretch of a benchmark's work: wall and processor
// time, and the disk flushes of exchange files and of embedded databases,
// counted from the meter's start.

#include "core/Progress.h"
#include "exchange/ObjectListQueue.h"

#include <chrono>
#include <cstdint>
#include <ctime>

namespace pelmora::test {

class TRunMeter {
public:
    struct Figures {
        double Seconds = 0;
        double ProcessorSeconds = 0;
        std::uint64_t FileFlushes = 0;     // exchange files (core::DurableFlushCount)
        std::uint64_t DatabaseFlushes = 0; // embedded databases (db::EmbeddedFlushCount)
    };

    TRunMeter();
    // What was spent since the start.
    Figures Read() const;

private:
    std::chrono::steady_clock::time_point start_;
    std::clock_t processorStart_;
    std::uint64_t fileFlushes_;
    std::uint64_t databaseFlushes_;
};

// One Process of `queue` over `count` pending items; ends the program with
// status 1 unless every one of them was processed without a failure.
TRunMeter::Figures MeasureQueueRun(exchange::TObjectListQueue& queue,
                                   const core::TProgress& progress, int count, const char* what);

// Prints a run over `documents` documents of `lines` lines each: the rate, the
// time per document, and the flushes per document with what they cost at
// the disk's measured latency.
void PrintDocumentRun(const char* direction, int documents, int lines,
                      const TRunMeter::Figures& figures, double latencyMs);

// Prints a run over `count` items (`noun`: "items", "products") on one line:
// the rate, beside plain SQLite commits when `plainPerSecond` is above zero,
// the time per item in milliseconds and in disk flushes at `latencySeconds`,
// and the flushes per item.
void PrintItemRun(const char* what, const char* noun, int count, const TRunMeter::Figures& figures,
                  double latencySeconds, double plainPerSecond = 0);

} // namespace pelmora::test
