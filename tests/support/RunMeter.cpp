/*
 * Measures one stretch of work by taking a snapshot, when a meter is built, of the wall clock, the
 * processor clock and the two running flush counters, and reporting the differences when Read is
 * called. MeasureQueueRun wraps a single queue Process in such a meter and ends the program unless
 * the progress object shows every item processed. The two print functions divide the figures by
 * the number of documents or items and price the flushes at a disk latency the caller supplies.
 */
#include "support/RunMeter.h"

#include "core/DurableFile.h"
#include "db/EmbeddedDatabase.h"

#include <cstdio>
#include <cstdlib>

namespace pelmora::test {

// The flush counters are running totals, so the meter keeps their values at construction and Read
// subtracts them.
TRunMeter::TRunMeter()
    : start_(std::chrono::steady_clock::now()), processorStart_(std::clock()),
      fileFlushes_(core::DurableFlushCount()), databaseFlushes_(db::EmbeddedFlushCount()) {}

TRunMeter::Figures TRunMeter::Read() const {
    Figures f;
    f.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    f.ProcessorSeconds = double(std::clock() - processorStart_) / CLOCKS_PER_SEC;
    f.FileFlushes = core::DurableFlushCount() - fileFlushes_;
    f.DatabaseFlushes = db::EmbeddedFlushCount() - databaseFlushes_;
    return f;
}

TRunMeter::Figures MeasureQueueRun(exchange::TObjectListQueue& queue,
                                   const core::TProgress& progress, int count, const char* what) {
    // The meter is built right before Process, so only that call is measured.
    const TRunMeter meter;
    queue.Process();
    const TRunMeter::Figures f = meter.Read();
    // For example, with a count of 100, processed 99 and failed 1, the message is printed and the
    // program exits with status 1.
    if (progress.Processed() != count || progress.Failed() != 0) {
        std::fprintf(stderr, "%s: processed %d and failed %d of %d\n", what, progress.Processed(),
                     progress.Failed(), count);
        std::exit(1);
    }
    return f;
}

void PrintDocumentRun(const char* direction, int documents, int lines, const TRunMeter::Figures& f,
                      double latencyMs) {
    // With 2 s over 100 documents, msEach is 20 ms. With 300 file flushes and a latency of 2 ms,
    // that is 3 flushes per document, costing 6 ms, or 30% of each document's time.
    const double msEach = f.Seconds * 1000 / documents;
    const double fileFlushes = double(f.FileFlushes) / documents;
    const double databaseFlushes = double(f.DatabaseFlushes) / documents;
    std::printf("%s: %d documents of %d lines in %.2f s: %.1f documents per second "
                "(%.2f ms each, processor %.2f ms)\n",
                direction, documents, lines, f.Seconds, documents / f.Seconds, msEach,
                f.ProcessorSeconds * 1000 / documents);
    std::printf("    exchange-file flushes per document: %.1f (%.2f ms at the measured latency, "
                "%.0f%% of the document's time)\n",
                fileFlushes, fileFlushes * latencyMs, 100 * fileFlushes * latencyMs / msEach);
    std::printf("    database flushes per document: %.1f (%.2f ms at the measured latency)\n",
                databaseFlushes, databaseFlushes * latencyMs);
}

void PrintItemRun(const char* what, const char* noun, int count, const TRunMeter::Figures& f,
                  double latencySeconds, double plainPerSecond) {
    const double perSecond = count / f.Seconds;
    // The ratio stays empty unless plainPerSecond is above zero, so the comparison is then left
    // out of the line.
    char ratio[48] = "";
    if (plainPerSecond > 0)
        std::snprintf(ratio, sizeof ratio, " (%.2f x plain commits)", perSecond / plainPerSecond);
    const double perItem = f.Seconds / count;
    // Time per item divided by the latency gives the item's cost in flushes: 0.01 s each at 0.005
    // s latency prints 2.0.
    std::printf("%-30s %5d %s: %7.1f/s%s, %6.2f ms each (= %5.1f disk flushes); flushes each: "
                "%.2f exchange-file, %.2f database\n",
                what, count, noun, perSecond, ratio, perItem * 1000, perItem / latencySeconds,
                double(f.FileFlushes) / count, double(f.DatabaseFlushes) / count);
}

} // namespace pelmora::test
