// The packing of a photographic card (the heavy card of CardStoreBench) by
// the store's codec before its current form and by today's, on one thread
// as a Build max worker packs, alternating the two in rounds so that both
// meet the same state of the machine. Real time of each packing, the
// median of each round; pin it to one core:
//   taskset -c 2 build/bench/quillor_packing_before_after [rounds]
// Both forms are read back by today's Decode and must give the card.
#include "../SampleCard.h"
#include "CardCodecBefore.h"
#include "platform/ParallelJobs.h"
#include "store/CardCodec.h"

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kPackingsARound = 300;

double MedianMs(QByteArray (*encode)(const QImage&), const QImage& card, qsizetype& size)
{
    std::vector<double> times;
    for (int i = 0; i < kPackingsARound; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const QByteArray packed = encode(card);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        size = packed.size();
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const QImage card = SampleCard(744, 1039, 2, true);
    const TSerialParts oneThread;
    // Both forms read back as the card. Reading a card also leaves the
    // memory allocator as a running program has it: after a large picture
    // is freed it keeps freed memory instead of handing it back to the
    // system. On a fresh start the earlier codec, whose larger results are
    // copied once more, takes fresh pages each time and is some 10% slower.
    if (CardCodec::Decode(CardCodecBefore::Encode(card)) != card
        || CardCodec::Decode(CardCodec::Encode(card)) != card) {
        std::fprintf(stderr, "a packed card does not read back as the card\n");
        return 1;
    }
    std::vector<double> ratios;
    qsizetype beforeSize = 0;
    qsizetype afterSize = 0;
    std::printf("round  before ms  after ms  before / after\n");
    for (int round = 1; round <= rounds; ++round) {
        const double before = MedianMs(&CardCodecBefore::Encode, card, beforeSize);
        const double after = MedianMs(&CardCodec::Encode, card, afterSize);
        ratios.push_back(before / after);
        std::printf("%5d  %9.3f  %8.3f  %14.2f\n", round, before, after, before / after);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("median of the rounds: %.2f times faster; packed %.1f KB before, %.1f KB after\n",
                ratios[ratios.size() / 2], double(beforeSize) / 1024.0, double(afterSize) / 1024.0);
    return 0;
}
