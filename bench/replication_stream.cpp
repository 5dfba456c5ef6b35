// A host's message through a client's deflate stream: a step of a full
// wave (thirty enemies, their shots, the ships and the score moving), as
// text, deflated at zlib's levels 1, 6 and 9, and inflated on the other
// side. Counters: bytes of the text and of what is sent, a message.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/replication/detail/Deflater.h"
#include "engine/replication/detail/Inflater.h"

namespace {

// The changes of one step as the host writes them; positions move on.
std::string fullWaveStep(int step) {
    std::string text = "kind:delta,step:" + std::to_string(step) + ",\n";
    for (int id = 40; id < 80; id++) {
        const float x = static_cast<float>((id * 7 + step) % 80) + 0.25f * (step % 4);
        const float y = static_cast<float>((id * 3 + step / 4) % 24) + 0.5f;
        text += "~" + std::to_string(id) + " pos-x:" + std::to_string(x) +
                ",pos-y:" + std::to_string(y) + ",";
        if (id % 5 == 0) text += "sprite_index:" + std::to_string(step % 4) + ",";
        text += "\n";
    }
    if (step % 3 == 0)
        text += "+" + std::to_string(200 + step) + " type:Bullet,pos-x:10,pos-y:20,\n";
    return text;
}

void Deflate(benchmark::State& state) {
    zv::detail::Deflater deflater(static_cast<int>(state.range(0)));
    std::string out;
    int step = 0;
    double text_bytes = 0, sent_bytes = 0;
    // The messages are made beforehand: only the stream is timed.
    std::string steps[64];
    for (std::string& text : steps)
        text = fullWaveStep(step++);
    for (auto _ : state) {
        const std::string& text = steps[step++ % 64];
        deflater.deflate(text, out);
        text_bytes += static_cast<double>(text.size());
        sent_bytes += static_cast<double>(out.size());
    }
    state.counters["text_bytes"] =
        benchmark::Counter(text_bytes, benchmark::Counter::kAvgIterations);
    state.counters["sent_bytes"] =
        benchmark::Counter(sent_bytes, benchmark::Counter::kAvgIterations);
}
BENCHMARK(Deflate)->Arg(1)->Arg(6)->Arg(9);

void Inflate(benchmark::State& state) {
    // A long run of steps through one stream, read back one by one.
    zv::detail::Deflater deflater;
    std::string sent[4096];
    for (int step = 0; step < 4096; step++)
        deflater.deflate(fullWaveStep(step), sent[step]);
    for (auto _ : state) {
        state.PauseTiming();
        zv::detail::Inflater inflater;
        std::string out, error;
        state.ResumeTiming();
        for (const std::string& bytes : sent)
            benchmark::DoNotOptimize(inflater.inflate(bytes, out, 65536, error));
    }
    state.SetItemsProcessed(state.iterations() * 4096);
}
BENCHMARK(Inflate);

} // namespace

BENCHMARK_MAIN();
